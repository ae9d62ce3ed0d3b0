// The X11 screen backend's state, shared by its files (not part of the
// layer's interface). The display connection and the screen windows belong
// to the display thread (the one that connected); the few facts other
// threads may ask for (IsOnScreen, ScreenWindowOf, ScreenClientOrigin,
// InvalidateScreen) live in a table under a lock.
#pragma once

// The layer's header first: Xlib's macros (None, ...) would break it.
#include "plat/screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::x11 {

using Clock = std::chrono::steady_clock;

// What any thread may know of a window on the screen.
struct Shared {
  std::atomic<bool> dirty{true};
  std::atomic<uint64_t> window{0};
  std::atomic<int> originX{0}, originY{0};
};

// One window on the screen.
struct OnScreen {
  Hwnd hwnd = 0;
  ::Window window = 0;
  std::shared_ptr<Shared> shared;
  std::shared_ptr<const ScreenCallbacks> callbacks;
  int width = 0;                       // client area
  int height = 0;
  std::u16string caption;              // on the title bar now
  std::vector<uint32_t> pixels;        // the client area as last painted
  bool exposed = false;                // the server has shown it at least once
  bool paintNow = false;               // exposed: paint without waiting for the frame
  bool gone = false;                   // taken off; dropped when no event is being handled
  Clock::time_point lastPaint{};
  Clock::duration paintCost{};         // how long the last paint took
  int64_t paints = 0;
  int shownCursor = -1000;             // plat cursor value shown on the window
};

struct DisplayState {
  ::Display* display = nullptr;
  uint64_t thread = 0;                 // the display thread
  int screen = 0;
  ::Visual* visual = nullptr;
  int depth = 0;
  bool directPixels = false;           // the visual takes 0x00RRGGBB words as they are
  GC gc = nullptr;
  ::Cursor busyCursor = 0;
  Atom wmProtocols = 0, wmDelete = 0, netWmName = 0, utf8String = 0, netWmState = 0, netWmStateAbove = 0,
       motifHints = 0;
  // Shortest time between two paints of a window: one frame of a 60 Hz
  // display, longer for a window whose paints are slow (PaintInterval).
  std::chrono::milliseconds frame{16};
  std::vector<std::unique_ptr<OnScreen>> windows;  // display thread only
  int serving = 0;                     // depth of ServeDisplay on the display thread
  std::mutex lock;                     // guards `table` and `forgotten`
  std::unordered_map<Hwnd, std::shared_ptr<Shared>> table;
  std::vector<Hwnd> forgotten;         // destroyed on other threads
};

// [any thread] The connected display, or nullptr.
DisplayState* State();
// [any thread] Whether the calling thread is the display thread.
bool OnDisplayThread();

// [display thread] The screen window of `hwnd` (not taken off), or nullptr.
OnScreen* Find(Hwnd hwnd);
// [display thread] The screen window with the server's identifier, or nullptr.
OnScreen* FindNative(::Window window);

// [display thread] When `w` may be painted again after its last paint: a
// frame later, or later still when painting it takes more than a
// twentieth of that, so that painting never takes more than a twentieth of
// the thread's time. (While a run streams its messages, the window's thread
// is what the worker waits for: its share of painting is what the run loses.)
inline constexpr int kPaintShareInverse = 20;
Clock::duration PaintInterval(const DisplayState& s, const OnScreen& w);

// x11_window.cpp
// [display thread] Creates the server's window of `w` with `style`.
bool CreateNativeWindow(DisplayState& s, OnScreen& w, const ScreenStyle& style);
void SetNativeCaption(DisplayState& s, OnScreen& w, const std::u16string& caption);
void SetStayOnTop(DisplayState& s, OnScreen& w, bool above);
void DestroyNativeWindow(DisplayState& s, OnScreen& w);
// [display thread] Paints `w` now with its paint callback.
void PaintNow(DisplayState& s, OnScreen& w);
// [display thread] Notes where the client area lies on the screen.
void UpdateOrigin(DisplayState& s, OnScreen& w);
// [display thread] Notes the client area's new size (the user resized the
// window) and has it painted whole.
void Resize(OnScreen& w, int width, int height);

// x11_input.cpp
// [display thread] Handles one event of the display.
void HandleEvent(DisplayState& s, XEvent& event);

}  // namespace plat::x11
