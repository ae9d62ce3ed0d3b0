// Windows on the screen: a top-level window of one private class presents a
// layer window. Its picture comes from the owner's paint callback and is
// copied to the screen with SetDIBitsToDevice (32-bit top-down pixels, as
// the owner paints them); mouse, wheel, keys and the close box go to the
// owner's input callback. Repaints are coalesced: marks only invalidate the
// window, the system sends one WM_PAINT when the thread is idle, and a paint
// sooner than one display frame after the last one waits for a timer.
#include "plat/screen.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "plat/window.h"
#include "screen_window.h"
#include "win32_api.h"

namespace plat {
namespace {

// AnyScreenOf finds the screen windows of other copies of the layer by this name, so all copies
// must agree on it, and it must fit the 32-character buffer used there.
constexpr wchar_t kScreenClass[] = L"plat.screen";
constexpr UINT_PTR kRepaintTimer = 1;
constexpr auto kFrame = std::chrono::milliseconds(16);

// What is kept for one shown window. The fields are read and written under the table's mutex.
struct Screen {
  HWND hwnd = nullptr;
  // Shared, so that a callback that is running keeps its set alive while ShowOnScreen replaces it
  // or HideFromScreen drops it.
  std::shared_ptr<const ScreenCallbacks> callbacks;
  std::chrono::steady_clock::time_point lastPaint{};
  // True from SetTimer until WM_TIMER arrives, so that early paints share one pending timer.
  bool timerSet = false;
  bool mouseDown = false;
  // The cursor value RefreshCursor last saw, for noticing a change that came without a mouse move.
  int shownCursor = kCursorDefault;
};

// The mutex is not recursive. Owner callbacks and calls that send messages at once (ShowWindow,
// SetWindowPos, DestroyWindow) must run with it free, because they can come back into ScreenProc,
// which locks it again.
struct ScreenTable {
  std::mutex mutex;
  std::unordered_map<Hwnd, Screen> byWindow;  // layer window -> its screen window
};

ScreenTable& Table() {
  static ScreenTable* table = new ScreenTable;  // lives for the process
  return *table;
}

HWND ScreenOf(Hwnd hwnd) {
  ScreenTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byWindow.find(hwnd);
  return it == t.byWindow.end() ? nullptr : it->second.hwnd;
}

// Gives 0 until ShowOnScreen has stored the layer window, so messages sent during creation find no
// table entry and no callbacks.
Hwnd LayerWindowOf(HWND screen) { return static_cast<Hwnd>(GetWindowLongPtrW(screen, GWLP_USERDATA)); }

std::shared_ptr<const ScreenCallbacks> CallbacksOf(Hwnd hwnd) {
  ScreenTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byWindow.find(hwnd);
  return it == t.byWindow.end() ? nullptr : it->second.callbacks;
}

// The system's arrow and hourglass cursors (wide resource identifiers).
const LPCWSTR kArrow = MAKEINTRESOURCEW(32512);
const LPCWSTR kHourglass = MAKEINTRESOURCEW(32514);

// Any value but the hourglass shows the arrow. These are shared system cursors, which nobody has
// to destroy.
HCURSOR CursorFor(int value) { return LoadCursorW(nullptr, value == kCursorHourglass ? kHourglass : kArrow); }

// Shows the application's cursor when the mouse is over the client area.
void RefreshCursor(HWND screen, Screen& s) {
  // WM_SETCURSOR comes with mouse activity only. A change made while the mouse rests is picked up
  // here, at the next WM_PAINT.
  const int now = plat::GetCursor();
  if (now == s.shownCursor) return;
  // Noted even when the mouse is elsewhere: WM_SETCURSOR sets the right cursor once it enters the
  // client area.
  s.shownCursor = now;
  POINT p;
  RECT r;
  if (GetCursorPos(&p) && ScreenToClient(screen, &p) && GetClientRect(screen, &r) && PtInRect(&r, p))
    ::SetCursor(CursorFor(now));
}

void Paint(HWND screen) {
  const Hwnd layer = LayerWindowOf(screen);
  PAINTSTRUCT ps;
  // BeginPaint clears the update region before the owner paints, so a mark made during the
  // callback leads to another WM_PAINT.
  HDC dc = BeginPaint(screen, &ps);
  std::shared_ptr<const ScreenCallbacks> callbacks = CallbacksOf(layer);
  RECT client{};
  GetClientRect(screen, &client);
  ScreenFrame frame;
  // The client size goes in with the frame; the callback fills in the picture and, if it wants,
  // the caption.
  frame.clientWidth = client.right;
  frame.clientHeight = client.bottom;
  try {
    if (callbacks && callbacks->paint) callbacks->paint(frame);
  } catch (...) {
    // Drops whatever the callback had filled in before it threw, so that no half-made picture is
    // shown.
    frame = ScreenFrame{};
  }
  // SetDIBitsToDevice reads width times height pixels whatever the vector holds, so a shorter one
  // would be read past its end. A 300 by 200 picture must have exactly 60000. The casts come
  // before the product so that it is not computed in int.
  const bool valid = frame.width > 0 && frame.height > 0 &&
                     frame.pixels.size() == static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  if (valid) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = frame.width;
    bi.bmiHeader.biHeight = -frame.height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // The picture is copied unscaled to the top left corner; what exceeds the client area is
    // clipped.
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame.width), static_cast<DWORD>(frame.height), 0, 0, 0,
                      static_cast<UINT>(frame.height), frame.pixels.data(), &bi, DIB_RGB_COLORS);
  }
  // What the picture does not cover.
  HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  // With a client area of 800 by 600 and a picture of 640 by 480, the first strip is x 640 to 800
  // at full height, the second x 0 to 640 from y 480 down. Without a valid picture both sizes are
  // 0: the first strip covers everything and the second is empty.
  const int w = valid ? frame.width : 0, h = valid ? frame.height : 0;
  if (client.right > w) {
    RECT r{w, 0, client.right, client.bottom};
    FillRect(dc, &r, grey);
  }
  if (client.bottom > h) {
    RECT r{0, h, std::min<LONG>(w, client.right), client.bottom};
    FillRect(dc, &r, grey);
  }
  EndPaint(screen, &ps);
  // An empty caption leaves the title as it is. The comparison saves redrawing the title bar at
  // every paint.
  if (!frame.caption.empty()) {
    const std::wstring caption(frame.caption.begin(), frame.caption.end());
    wchar_t current[512] = {};
    GetWindowTextW(screen, current, 512);
    if (caption != current) SetWindowTextW(screen, caption.c_str());
  }
}

// WM_PAINT: paints now, or after the rest of the frame since the last paint.
void PaintPaced(HWND screen) {
  const Hwnd layer = LayerWindowOf(screen);
  const auto now = std::chrono::steady_clock::now();
  // Stays true when the window has no table entry: Paint must still run then, to clear the update
  // region.
  bool paintNow = true;
  {
    ScreenTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.byWindow.find(layer);
    if (it != t.byWindow.end()) {
      Screen& s = it->second;
      // A last paint 10 ms ago sets a timer for the remaining 6 ms; one 25 ms ago lets this paint
      // go ahead.
      if (now - s.lastPaint < kFrame) {
        paintNow = false;
        if (!s.timerSet) {
          // The cast rounds down, so a rest of 0.6 ms becomes 0 and is raised to 1 below.
          const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kFrame - (now - s.lastPaint));
          SetTimer(screen, kRepaintTimer, static_cast<UINT>(std::max<long long>(wait.count(), 1)), nullptr);
          s.timerSet = true;
        }
      } else {
        // Taken before painting starts, so frames are spaced from start to start and a slow paint
        // adds no further wait.
        s.lastPaint = now;
      }
      RefreshCursor(screen, s);
    }
  }
  // Outside the lock, since the owner's paint callback may call functions that take it.
  if (paintNow) {
    Paint(screen);
  } else {
    // An update region left in place would make the system send WM_PAINT again and again until the
    // timer fires.
    ValidateRect(screen, nullptr);  // the timer invalidates again
  }
}

// Key::Other is not delivered by WM_KEYDOWN; keys that type text reach the owner through WM_CHAR.
Key KeyOf(WPARAM vk) {
  switch (vk) {
    case VK_F1: return Key::F1;
    case VK_BACK: return Key::Backspace;
    case VK_DELETE: return Key::Delete;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_ESCAPE: return Key::Escape;
    default: return Key::Other;
  }
}

// The high bit means the key is down, the low bit only that it is toggled. GetKeyState answers for
// the moment of the message being handled, not for the keyboard right now.
void SetModifiers(InputEvent& e) {
  e.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  e.control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

InputEvent MouseEvent(InputKind kind, LPARAM lparam, MouseButton button) {
  InputEvent e;
  e.kind = kind;
  // The coordinates are signed: with the mouse captured, a point left of the client area comes as
  // 0xFFFB, which must read as -5 and not 65531.
  e.x = static_cast<short>(LOWORD(lparam));
  e.y = static_cast<short>(HIWORD(lparam));
  e.button = button;
  SetModifiers(e);
  return e;
}

// Hands one input to the owner; the window may be gone when it returns.
void Deliver(HWND screen, const InputEvent& e) {
  // Read before the callback, which may destroy the screen window. InvalidateScreen then finds no
  // entry and does nothing.
  const Hwnd layer = LayerWindowOf(screen);
  std::shared_ptr<const ScreenCallbacks> callbacks = CallbacksOf(layer);  // kept alive during the call
  if (!callbacks || !callbacks->input) return;
  try {
    callbacks->input(e);
  } catch (...) {
  }
  // Each input that reaches the owner marks the window for repainting; PaintPaced keeps a stream
  // of mouse moves from painting more than once a frame.
  InvalidateScreen(layer);
}

void SetMouseDown(HWND screen, bool down) {
  ScreenTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byWindow.find(LayerWindowOf(screen));
  if (it != t.byWindow.end()) it->second.mouseDown = down;
}

// A case that returns has dealt with the message; one that breaks leaves it to DefWindowProcW.
// Exceptions stop here because they must not unwind through the system code that called the
// procedure.
LRESULT CALLBACK ScreenProc(HWND screen, UINT msg, WPARAM wparam, LPARAM lparam) {
  try {
    switch (msg) {
      case WM_PAINT:
        PaintPaced(screen);
        return 0;
      case WM_TIMER:
        if (wparam == kRepaintTimer) {
          // Windows timers repeat until killed, and this one is wanted once.
          KillTimer(screen, kRepaintTimer);
          {
            ScreenTable& t = Table();
            std::lock_guard lock(t.mutex);
            auto it = t.byWindow.find(LayerWindowOf(screen));
            // If the flag stayed set, the next early paint would be validated away with no timer
            // to bring it back.
            if (it != t.byWindow.end()) it->second.timerSet = false;
          }
          InvalidateRect(screen, nullptr, FALSE);
          return 0;
        }
        break;
      case WM_ERASEBKGND:
        return 1;  // the paint covers the whole client area
      case WM_SETCURSOR:
        // Over the frame the system chooses the cursor itself, such as the resize arrows.
        if (LOWORD(lparam) == HTCLIENT) {
          ::SetCursor(CursorFor(plat::GetCursor()));
          return TRUE;
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        const MouseButton b = msg == WM_LBUTTONDOWN   ? MouseButton::Left
                              : msg == WM_RBUTTONDOWN ? MouseButton::Right
                                                      : MouseButton::Middle;
        // When this changes the focus, WM_SETFOCUS is handled inside the call, so the owner gets
        // FocusGained before MouseDown.
        SetFocus(screen);
        // Capture brings moves and the button's release here even when the mouse has left the
        // window.
        SetCapture(screen);
        SetMouseDown(screen, true);
        Deliver(screen, MouseEvent(InputKind::MouseDown, lparam, b));
        return 0;
      }
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        const MouseButton b = msg == WM_LBUTTONUP   ? MouseButton::Left
                              : msg == WM_RBUTTONUP ? MouseButton::Right
                                                    : MouseButton::Middle;
        if (GetCapture() == screen) ReleaseCapture();
        SetMouseDown(screen, false);
        Deliver(screen, MouseEvent(InputKind::MouseUp, lparam, b));
        return 0;
      }
      case WM_MOUSEMOVE:
        Deliver(screen, MouseEvent(InputKind::MouseMove, lparam, MouseButton::None));
        return 0;
      case WM_MOUSEWHEEL: {
        // Unlike the other mouse messages, the wheel's position is in screen coordinates. They can
        // be negative on a monitor left of or above the primary one.
        POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        ScreenToClient(screen, &p);
        InputEvent e;
        e.kind = InputKind::Wheel;
        e.x = p.x;
        e.y = p.y;
        // A notch is 120: a delta of 240 gives 2 steps, -120 gives -1, and 60 gives 0, which is
        // not delivered.
        e.wheelSteps = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
        SetModifiers(e);
        if (e.wheelSteps != 0) Deliver(screen, e);
        return 0;
      }
      case WM_KEYDOWN: {
        InputEvent e;
        e.kind = InputKind::Key;
        e.key = KeyOf(wparam);
        SetModifiers(e);
        // Backspace also arrives as a character; it is delivered as a key only.
        if (e.key != Key::Other) Deliver(screen, e);
        return 0;
      }
      case WM_CHAR: {
        const auto ch = static_cast<char16_t>(wparam);
        // Enter, for example, comes here as 0x0D after WM_KEYDOWN has delivered Key::Enter. A
        // character beyond 16 bits arrives as two messages and so as two Char events, one for each
        // surrogate.
        if (ch < 0x20 || ch == 0x7F) return 0;  // control characters came as keys
        InputEvent e;
        e.kind = InputKind::Char;
        e.ch = ch;
        SetModifiers(e);
        Deliver(screen, e);
        return 0;
      }
      case WM_SETFOCUS:
      case WM_KILLFOCUS: {
        InputEvent e;
        // The focus lost while HideFromScreen destroys the window is not reported: its table entry
        // is already gone, so Deliver finds no callbacks.
        e.kind = msg == WM_SETFOCUS ? InputKind::FocusGained : InputKind::FocusLost;
        Deliver(screen, e);
        return 0;
      }
      case WM_HELP:
        return TRUE;  // F1 has come as a key already
      case WM_CLOSE: {
        InputEvent e;
        e.kind = InputKind::CloseBox;
        Deliver(screen, e);
        return 0;  // the owner decides; it destroys the window if it closes
      }
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(screen, msg, wparam, lparam);
}

// The module that holds ScreenProc, which is the library and not the program when the layer is
// built into one. The class is registered and its windows are created under the same instance. No
// reference is taken, so none is to be released.
HINSTANCE ThisInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ScreenProc), &module);
  return module;
}

bool RegisterScreenClass() {
  // Runs once, even with several threads calling; a failure is remembered too and not tried again.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A resized window is painted whole: the owner's picture may depend on
    // the client area's size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScreenProc;
    wc.hInstance = ThisInstance();
    wc.hCursor = LoadCursorW(nullptr, kArrow);
    wc.lpszClassName = kScreenClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// A window without the dialog frame gets the thick frame, which lets the user resize it.
DWORD StyleOf(const ScreenStyle& s) {
  DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  if (s.systemMenu) style |= WS_SYSMENU;
  if (s.minimizeBox) style |= WS_MINIMIZEBOX;
  if (s.maximizeBox) style |= WS_MAXIMIZEBOX;
  if (!s.dialogFrame) style |= WS_THICKFRAME;
  return style;
}

DWORD ExStyleOf(const ScreenStyle& s) {
  DWORD ex = 0;
  if (s.dialogFrame) ex |= WS_EX_DLGMODALFRAME;
  if (s.stayOnTop) ex |= WS_EX_TOPMOST;
  return ex;
}

// The outer rectangle of a window whose client area has the style's size and
// position, or is centred on the monitor of the active window.
RECT OuterRect(const ScreenStyle& s, DWORD style, DWORD ex) {
  // The rectangle starts at 0,0 and grows outwards, so left and top become negative by the frame's
  // widths. With borders of 8 and a top of 31, a client area of 400 by 300 gives -8, -31, 408,
  // 308, hence w 416 and h 339.
  RECT r{0, 0, s.clientWidth, s.clientHeight};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  if (s.centerOnScreen) {
    HWND active = GetForegroundWindow();
    HMONITOR mon = MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    // The whole primary screen serves only if the monitor cannot be asked; its work area, which
    // leaves out the taskbar, is preferred.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (mon != nullptr && GetMonitorInfoW(mon, &mi)) area = mi.rcWork;
    // In a work area 1920 wide, a window of 416 starts at (1920 - 416) / 2 = 752.
    const LONG x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    return RECT{x, y, x + w, y + h};
  }
  // Adding the negative offsets puts the client area, not the frame, at the asked position: left
  // 100 with a border of 8 places the window at 92.
  const LONG x = s.left + r.left, y = s.top + r.top;
  return RECT{x, y, x + w, y + h};
}

}  // namespace

namespace win32 {

void ScreenWindowGone(Hwnd hwnd) { HideFromScreen(hwnd); }

}  // namespace win32

bool ShowOnScreen(Hwnd hwnd, const ScreenStyle& style, ScreenCallbacks callbacks) {
  try {
    // A system window belongs to the thread that creates it: its messages arrive there and only
    // that thread can destroy it. Both windows must therefore share a thread, on which AnyScreenOf
    // also relies.
    if (!IsWindow(hwnd) || WindowThreadId(hwnd) != GetCurrentThreadId()) return false;
    if (!RegisterScreenClass()) return false;
    auto shared = std::make_shared<const ScreenCallbacks>(std::move(callbacks));
    const DWORD ws = StyleOf(style), ex = ExStyleOf(style);
    const RECT outer = OuterRect(style, ws, ex);
    const std::wstring caption(style.caption.begin(), style.caption.end());
    HWND screen = ScreenOf(hwnd);
    if (screen != nullptr) {
      {
        ScreenTable& t = Table();
        std::lock_guard lock(t.mutex);
        t.byWindow[hwnd].callbacks = std::move(shared);
      }
      // StyleOf does not include WS_VISIBLE; writing its result alone would clear the visible bit
      // of a window already shown.
      SetWindowLongPtrW(screen, GWL_STYLE, static_cast<LONG_PTR>(ws | WS_VISIBLE));
      SetWindowLongPtrW(screen, GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
      SetWindowTextW(screen, caption.c_str());
      // SWP_FRAMECHANGED makes the system apply the new styles to the frame. Being topmost is
      // changed by the position argument, as writing the extended style does not do it.
      SetWindowPos(screen, style.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, outer.left, outer.top,
                   outer.right - outer.left, outer.bottom - outer.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
      // The new callbacks may paint another picture although the size is the same.
      InvalidateRect(screen, nullptr, FALSE);
      return true;
    }
    // Created hidden, so that nothing is painted before the callbacks are in the table.
    screen = CreateWindowExW(ex, kScreenClass, caption.c_str(), ws, outer.left, outer.top, outer.right - outer.left,
                             outer.bottom - outer.top, nullptr, nullptr, ThisInstance(), nullptr);
    if (screen == nullptr) return false;  // no display
    // Only the title bar's close box: no restore, size, minimise or maximise entries.
    if (style.systemMenu && !style.minimizeBox && !style.maximizeBox) {
      // FALSE asks for this window's own copy of the menu, so the deletions touch no other window.
      if (HMENU menu = GetSystemMenu(screen, FALSE)) {
        DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
      }
    }
    // Must come before the window is shown: ScreenProc finds the owner through this value, and so
    // do other copies of the layer.
    SetWindowLongPtrW(screen, GWLP_USERDATA, static_cast<LONG_PTR>(hwnd));
    {
      ScreenTable& t = Table();
      std::lock_guard lock(t.mutex);
      Screen& s = t.byWindow[hwnd];
      s.hwnd = screen;
      s.callbacks = std::move(shared);
    }
    // The lock has been let go, because showing the window sends focus and other messages to
    // ScreenProc at once.
    ShowWindow(screen, SW_SHOWNORMAL);
    // Paints the first picture now instead of when the thread is next idle.
    UpdateWindow(screen);
    return true;
  } catch (...) {
    return false;
  }
}

// The entry goes first and the window after it, so messages sent during the destruction reach no
// callback and a nested call returns early. It has to run on the window's thread, since
// DestroyWindow fails on another.
void HideFromScreen(Hwnd hwnd) {
  try {
    HWND screen = nullptr;
    std::shared_ptr<const ScreenCallbacks> callbacks;  // released outside the lock
    {
      ScreenTable& t = Table();
      std::lock_guard lock(t.mutex);
      auto it = t.byWindow.find(hwnd);
      if (it == t.byWindow.end()) return;
      screen = it->second.hwnd;
      callbacks = std::move(it->second.callbacks);
      t.byWindow.erase(it);
    }
    if (screen != nullptr) ::DestroyWindow(screen);
  } catch (...) {
  }
}

// Knows only the windows shown by this copy of the layer, unlike the functions below that use
// AnyScreenOf.
bool IsOnScreen(Hwnd hwnd) { return ScreenOf(hwnd) != nullptr; }

void InvalidateScreen(Hwnd hwnd) {
  if (HWND screen = ScreenOf(hwnd)) InvalidateRect(screen, nullptr, FALSE);
}

namespace {

// The screen window of `hwnd` shown by this copy of the layer or another: a
// top-level window of the screen class on the window's thread that names it.
HWND AnyScreenOf(Hwnd hwnd) {
  // Each copy of the layer has its own table, so a window shown by another copy is found only by
  // asking the system.
  if (HWND own = ScreenOf(hwnd)) return own;
  const HWND layer = reinterpret_cast<HWND>(static_cast<uintptr_t>(hwnd));
  if (hwnd == 0 || !::IsWindow(layer)) return nullptr;
  struct Search {
    Hwnd hwnd;
    HWND found;
  } search{hwnd, nullptr};
  EnumThreadWindows(
      GetWindowThreadProcessId(layer, nullptr),
      [](HWND w, LPARAM p) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(p);
        wchar_t name[32] = {};
        // The class is compared first, because the user data of a window of another class can mean
        // anything.
        if (GetClassNameW(w, name, 32) > 0 && std::wcscmp(name, kScreenClass) == 0 && LayerWindowOf(w) == s.hwnd) {
          s.found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

uint64_t ScreenWindowOf(Hwnd hwnd) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AnyScreenOf(hwnd))); }

// On failure x and y are left as they were.
bool ScreenClientOrigin(Hwnd hwnd, int& x, int& y) {
  HWND screen = AnyScreenOf(hwnd);
  POINT p{0, 0};
  if (screen == nullptr || !ClientToScreen(screen, &p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

bool MoveOnScreenBy(Hwnd hwnd, int dx, int dy) {
  HWND screen = AnyScreenOf(hwnd);
  RECT r{};
  if (screen == nullptr || !GetWindowRect(screen, &r)) return false;
  MONITORINFO m{};
  m.cbSize = sizeof m;
  // The monitor is chosen by the window's place before the move, so the move ends within that
  // monitor's work area.
  if (!GetMonitorInfoW(MonitorFromWindow(screen, MONITOR_DEFAULTTONEAREST), &m)) return false;
  const RECT& area = m.rcWork;
  // In a work area from 0 to 1920, a window 416 wide at 1400 moved by 200 would reach 1600 and
  // stops at 1920 - 416 = 1504. The outer max wins when the window is wider than the area, which
  // keeps its left edge in view; the top works alike.
  const int left = std::max<int>(area.left, std::min<int>(r.left + dx, area.right - (r.right - r.left)));
  const int top = std::max<int>(area.top, std::min<int>(r.top + dy, area.bottom - (r.bottom - r.top)));
  return SetWindowPos(screen, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

}  // namespace plat
