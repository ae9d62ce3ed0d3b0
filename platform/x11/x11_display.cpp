// The X11 screen: the connection, the windows shown on it, and the display's
// part of the message wait (its events and the coalesced repaints).
#include "x11/x11_state.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "plat/screen.h"
#include "plat/thread.h"
#include "plat/window.h"
#include "posix/display_wait.h"

namespace plat::x11 {
namespace {

std::atomic<DisplayState*> current{nullptr};
// The state of the last connection: kept after a disconnection, so that a
// thread that looked it up just before still finds it alive.
std::unique_ptr<DisplayState> retired;
thread_local bool displayThread = false;

// A request the server refused (a window that went away meanwhile, say):
// reported once, then counted, instead of Xlib's default of ending the
// program.
int refusedRequests = 0;
int OnServerError(::Display*, XErrorEvent* e) {
  if (refusedRequests++ == 0)
    std::fprintf(stderr, "plat: the X server refused a request (error %d, request %d); going on\n", e->error_code,
                 e->request_code);
  return 0;
}

// Whether 0x00RRGGBB words can go to the server as they are: a 24- or 32-bit
// true-colour visual with the usual masks, 32 bits per pixel, least
// significant byte first.
bool TakesWordsAsTheyAre(::Display* d, ::Visual* v, int depth) {
  if (depth != 24 && depth != 32) return false;
  if (v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  bool ok = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) ok = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  return ok && ImageByteOrder(d) == LSBFirst;
}

void Drop(DisplayState& s) {
  if (s.serving > 0) return;
  s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(), [](const auto& w) { return w->gone; }),
                  s.windows.end());
}

void TakeOff(DisplayState& s, OnScreen& w) {
  if (w.gone) return;
  DestroyNativeWindow(s, w);
  w.gone = true;
  w.callbacks.reset();
  std::lock_guard lock(s.lock);
  s.table.erase(w.hwnd);
}

void TakeForgotten(DisplayState& s) {
  std::vector<Hwnd> gone;
  {
    std::lock_guard lock(s.lock);
    gone.swap(s.forgotten);
  }
  for (Hwnd h : gone)
    if (OnScreen* w = Find(h)) TakeOff(s, *w);
}

void ShowCursorOnAll(DisplayState& s) {
  const int cursor = GetCursor();
  for (auto& w : s.windows) {
    if (w->gone || w->shownCursor == cursor) continue;
    w->shownCursor = cursor;
    if (cursor == kCursorHourglass) XDefineCursor(s.display, w->window, s.busyCursor);
    else XUndefineCursor(s.display, w->window);
  }
}

bool Due(const DisplayState& s, const OnScreen& w, Clock::time_point now) {
  if (w.gone || !w.exposed || !w.shared->dirty.load(std::memory_order_relaxed)) return false;
  return w.paintNow || now - w.lastPaint >= PaintInterval(s, w);
}

void PaintDue(DisplayState& s) {
  const auto now = Clock::now();
  for (size_t i = 0; i < s.windows.size(); ++i)
    if (Due(s, *s.windows[i], now)) PaintNow(s, *s.windows[i]);
}

}  // namespace

DisplayState* State() { return current.load(std::memory_order_acquire); }
bool OnDisplayThread() { return displayThread; }

Clock::duration PaintInterval(const DisplayState& s, const OnScreen& w) {
  return std::max<Clock::duration>(s.frame, w.paintCost * kPaintShareInverse);
}

OnScreen* Find(Hwnd hwnd) {
  DisplayState* s = State();
  if (s == nullptr || !displayThread) return nullptr;
  for (auto& w : s->windows)
    if (!w->gone && w->hwnd == hwnd) return w.get();
  return nullptr;
}

OnScreen* FindNative(::Window window) {
  DisplayState* s = State();
  if (s == nullptr || !displayThread) return nullptr;
  for (auto& w : s->windows)
    if (!w->gone && w->window == window) return w.get();
  return nullptr;
}

}  // namespace plat::x11

namespace plat {

using namespace x11;

bool ConnectScreen(std::string* why) {
  if (DisplayState* s = State()) {
    if (s->thread == Thread::CurrentThreadId()) return true;
    if (why) *why = "the screen is connected to another thread";
    return false;
  }
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) {
    if (why) *why = "no display: DISPLAY is not set";
    return false;
  }
  // Only the display thread calls Xlib, so its own locking is not needed.
  ::Display* d = XOpenDisplay(name);
  if (d == nullptr) {
    if (why) *why = std::string("cannot open display \"") + name + "\"";
    return false;
  }
  XSetErrorHandler(OnServerError);
  auto s = std::make_unique<DisplayState>();
  s->display = d;
  s->thread = Thread::CurrentThreadId();
  s->screen = DefaultScreen(d);
  s->visual = DefaultVisual(d, s->screen);
  s->depth = DefaultDepth(d, s->screen);
  s->directPixels = TakesWordsAsTheyAre(d, s->visual, s->depth);
  s->gc = XCreateGC(d, RootWindow(d, s->screen), 0, nullptr);
  s->busyCursor = XCreateFontCursor(d, XC_watch);
  s->wmProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
  s->wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  s->netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  s->utf8String = XInternAtom(d, "UTF8_STRING", False);
  s->netWmState = XInternAtom(d, "_NET_WM_STATE", False);
  s->netWmStateAbove = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  s->motifHints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  displayThread = true;
  retired = std::move(s);
  current.store(retired.get(), std::memory_order_release);
  return true;
}

void DisconnectScreen() {
  DisplayState* s = State();
  if (s == nullptr || !displayThread) return;
  for (auto& w : s->windows) TakeOff(*s, *w);
  current.store(nullptr, std::memory_order_release);
  displayThread = false;
  XFreeCursor(s->display, s->busyCursor);
  XFreeGC(s->display, s->gc);
  XCloseDisplay(s->display);
  s->display = nullptr;
  if (s->serving == 0) s->windows.clear();
}

bool ShowOnScreen(Hwnd hwnd, const ScreenStyle& style, ScreenCallbacks callbacks) {
  try {
    DisplayState* s = State();
    if (s == nullptr || !displayThread || !IsWindow(hwnd) || WindowThreadId(hwnd) != s->thread) return false;
    if (style.clientWidth <= 0 || style.clientHeight <= 0) return false;
    OnScreen* w = Find(hwnd);
    if (w != nullptr && (w->width != style.clientWidth || w->height != style.clientHeight)) {
      TakeOff(*s, *w);
      Drop(*s);
      w = nullptr;
    }
    if (w == nullptr) {
      auto fresh = std::make_unique<OnScreen>();
      fresh->hwnd = hwnd;
      fresh->width = style.clientWidth;
      fresh->height = style.clientHeight;
      fresh->shared = std::make_shared<Shared>();
      if (!CreateNativeWindow(*s, *fresh, style)) return false;
      fresh->shared->window.store(fresh->window);
      w = fresh.get();
      s->windows.push_back(std::move(fresh));
      {
        std::lock_guard lock(s->lock);
        s->table[hwnd] = w->shared;
      }
      XMapRaised(s->display, w->window);
    } else {
      SetNativeCaption(*s, *w, style.caption);
      SetStayOnTop(*s, *w, style.stayOnTop);
    }
    w->callbacks = std::make_shared<const ScreenCallbacks>(std::move(callbacks));
    w->shared->dirty = true;
    ShowCursorOnAll(*s);
    XFlush(s->display);
    return true;
  } catch (...) {
    return false;
  }
}

void HideFromScreen(Hwnd hwnd) {
  DisplayState* s = State();
  if (OnScreen* w = Find(hwnd)) {
    TakeOff(*s, *w);
    XFlush(s->display);
    Drop(*s);
  }
}

bool IsOnScreen(Hwnd hwnd) {
  DisplayState* s = State();
  if (s == nullptr) return false;
  std::lock_guard lock(s->lock);
  return s->table.count(hwnd) != 0;
}

void InvalidateScreen(Hwnd hwnd) {
  DisplayState* s = State();
  if (s == nullptr) return;
  {
    std::lock_guard lock(s->lock);
    auto it = s->table.find(hwnd);
    if (it == s->table.end()) return;
    it->second->dirty.store(true, std::memory_order_relaxed);
  }
  // The display thread works out its next paint before it sleeps; another
  // thread's mark wakes it to do so again.
  if (!displayThread) WakeThread(s->thread);
}

uint64_t ScreenWindowOf(Hwnd hwnd) {
  DisplayState* s = State();
  if (s == nullptr) return 0;
  std::lock_guard lock(s->lock);
  auto it = s->table.find(hwnd);
  return it == s->table.end() ? 0 : it->second->window.load();
}

bool ScreenClientOrigin(Hwnd hwnd, int& x, int& y) {
  DisplayState* s = State();
  if (s == nullptr) return false;
  std::lock_guard lock(s->lock);
  auto it = s->table.find(hwnd);
  if (it == s->table.end()) return false;
  x = it->second->originX.load();
  y = it->second->originY.load();
  return true;
}

bool MoveOnScreenBy(Hwnd hwnd, int dx, int dy) {
  DisplayState* s = State();
  OnScreen* w = Find(hwnd);
  if (w == nullptr || w->window == 0) return false;
  // Where the server has the window now (a round trip: a window just shown
  // has had no event that tells its place yet).
  int x = 0, y = 0;
  ::Window child = 0;
  const ::Window root = RootWindow(s->display, s->screen);
  if (!XTranslateCoordinates(s->display, w->window, root, 0, 0, &x, &y, &child)) return false;
  const int right = DisplayWidth(s->display, s->screen) - w->width;
  const int bottom = DisplayHeight(s->display, s->screen) - w->height;
  XMoveWindow(s->display, w->window, std::max(0, std::min(x + dx, right)), std::max(0, std::min(y + dy, bottom)));
  XFlush(s->display);
  UpdateOrigin(*s, *w);
  return true;
}

}  // namespace plat

namespace plat::posix {

using namespace x11;

int DisplayFd() {
  DisplayState* s = State();
  // While an event handler runs (and waits for messages inside), the
  // display's events wait for it to return.
  return s != nullptr && displayThread && s->serving == 0 ? ConnectionNumber(s->display) : -1;
}

int DisplayWaitLimitMs() {
  DisplayState* s = State();
  if (s == nullptr || !displayThread) return -1;
  // Every call that sends requests flushes them itself, so nothing waits in
  // the output buffer here; XQLength looks at the events already read
  // without touching the connection (one look per wait adds up).
  if (XQLength(s->display) > 0) return 0;
  {
    std::lock_guard lock(s->lock);
    if (!s->forgotten.empty()) return 0;
  }
  const auto now = Clock::now();
  long limit = -1;
  for (auto& w : s->windows) {
    if (w->gone || !w->exposed || !w->shared->dirty.load(std::memory_order_relaxed)) continue;
    if (w->paintNow) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(w->lastPaint + PaintInterval(*s, *w) - now).count();
    const long wait = std::max<long>(0, static_cast<long>(left));
    limit = limit < 0 ? wait : std::min(limit, wait);
  }
  return static_cast<int>(limit);
}

void ServeDisplay() {
  DisplayState* s = State();
  if (s == nullptr || !displayThread || s->serving > 0) return;
  ++s->serving;
  try {
    TakeForgotten(*s);
    while (State() == s && XPending(s->display) > 0) {
      XEvent event;
      XNextEvent(s->display, &event);
      HandleEvent(*s, event);
    }
    if (State() == s) {
      ShowCursorOnAll(*s);
      PaintDue(*s);
      XFlush(s->display);
    }
  } catch (...) {
    std::fputs("plat: an exception escaped a screen event handler\n", stderr);
  }
  --s->serving;
  if (State() == s) Drop(*s);
  else if (s->serving == 0) s->windows.clear();
}

void ForgetPresentation(Hwnd hwnd) {
  DisplayState* s = State();
  if (s == nullptr) return;
  if (displayThread) {
    HideFromScreen(hwnd);
    return;
  }
  {
    std::lock_guard lock(s->lock);
    if (s->table.count(hwnd) == 0) return;
    s->forgotten.push_back(hwnd);
  }
  WakeThread(s->thread);
}

}  // namespace plat::posix
