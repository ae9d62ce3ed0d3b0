// Showing a window on the screen.
//
// A window of this layer (plat/window.h) is a message target; a program that
// wants the user to see and use it shows it on the screen: the layer then
// puts up a top-level window of the system that presents it. The owner of the
// window paints it (a picture of the client area in 32-bit pixels, asked for
// whenever the system needs it and at most at the display's pace after a
// change) and receives the user's mouse and keyboard input. The owner marks
// the window for repainting when it changes (InvalidateScreen); any number of
// marks between two paints give one paint.
//
// Where there is no screen (no display, or a backend without one) ShowOnScreen
// returns false and the window stays a message target only; a program need
// not care. On POSIX systems a program connects to the screen first
// (ConnectScreen); until it does, every program runs headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

// How the window looks on the screen.
struct ScreenStyle {
  std::u16string caption;
  int clientWidth = 0;   // size of the client area, in pixels
  int clientHeight = 0;
  int left = 0;          // position of the client area, unless centred
  int top = 0;
  bool centerOnScreen = false;  // centred on the monitor of the active window
  bool dialogFrame = false;     // a dialog border: the user cannot resize it
  bool systemMenu = true;       // the title bar's menu and close box
  bool minimizeBox = true;
  bool maximizeBox = true;
  bool stayOnTop = false;       // above the windows that do not stay on top
};

enum class InputKind : uint8_t {
  MouseDown,  // a button pressed over the client area
  MouseUp,    // a button released (also outside, after a press inside)
  MouseMove,  // the mouse moved over the client area (or while a button is held)
  Wheel,      // the wheel turned
  Key,        // a key that types no character (F1, arrows, Delete, ...)
  Char,       // a typed character
  CloseBox,   // the user asks to close the window (close box, Alt+F4)
  FocusGained,  // the window receives the keyboard's input from now on
  FocusLost,    // the keyboard's input goes elsewhere from now on
};

enum class MouseButton : uint8_t { None, Left, Right, Middle };

enum class Key : uint16_t { Other, F1, Backspace, Delete, Left, Right, Home, End, Up, Down, Tab, Enter, Escape };

struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  int x = 0;  // mouse position in the client area (may lie outside while a button is held)
  int y = 0;
  MouseButton button = MouseButton::None;  // MouseDown, MouseUp
  int wheelSteps = 0;                      // Wheel: notches, positive away from the user
  Key key = Key::Other;                    // Key
  char16_t ch = 0;                         // Char: one UTF-16 unit
  bool shift = false;
  bool control = false;
};

// What the owner paints.
struct ScreenFrame {
  int clientWidth = 0;           // the client area's size now, set by the layer
  int clientHeight = 0;          // before the paint (it follows the user's resizing)
  int width = 0;                 // the picture; smaller than the client area
  int height = 0;                // leaves the rest grey
  std::vector<uint32_t> pixels;  // 0x??RRGGBB, row by row from the top
  std::u16string caption;        // the title bar's text
};

struct ScreenCallbacks {
  // [window's owner thread] Fills the frame. Called again whenever the
  // client area changes size, so that a picture of the whole area follows it.
  std::function<void(ScreenFrame&)> paint;
  // [window's owner thread] One user input. May destroy the window.
  std::function<void(const InputEvent&)> input;
};

// [ui thread] Connects the calling thread to the screen: from then on its
// windows can be shown on it, and its message wait (WaitForMessages,
// RunMessageLoop) also wakes for the screen's input, handled by
// ProcessPendingMessages in order with the window messages. On POSIX
// systems the X display named by DISPLAY; false, with the reason in `why`,
// when there is none or it cannot be opened. On Windows the screen is always
// there (true).
PLAT_API bool ConnectScreen(std::string* why);

// [ui thread, the one connected] Takes every window off the screen and
// disconnects.
PLAT_API void DisconnectScreen();

// [window's owner thread] Shows the window on the screen with `style`, or
// updates the style of one already shown (callbacks replaced). Returns false
// when the window is unknown or there is no screen.
PLAT_API bool ShowOnScreen(Hwnd hwnd, const ScreenStyle& style, ScreenCallbacks callbacks);

// [window's owner thread] Takes the window off the screen (it stays a
// message target). Destroying the window does so as well.
PLAT_API void HideFromScreen(Hwnd hwnd);

// [any thread] Whether the window is shown on the screen.
PLAT_API bool IsOnScreen(Hwnd hwnd);

// [any thread] Marks the window for repainting; many marks give one paint.
PLAT_API void InvalidateScreen(Hwnd hwnd);

// [any thread] The system's own handle of the top-level window that shows
// `hwnd` (for tools that drive it with real input), 0 when not shown. Also
// for a window shown by another module's copy of the layer.
PLAT_API uint64_t ScreenWindowOf(Hwnd hwnd);

// [any thread] Where the client area of the window on the screen begins,
// in screen pixels; false when it is not shown.
PLAT_API bool ScreenClientOrigin(Hwnd hwnd, int& x, int& y);

// [ui thread, the one connected] Moves the window shown on the screen by
// (dx, dy) pixels, as the system lets a program place any window of its
// own: kept on the screen (moved back where it would reach past the right
// or bottom edge, never past the top left corner). False when it is not
// shown.
PLAT_API bool MoveOnScreenBy(Hwnd hwnd, int dx, int dy);

}  // namespace plat
