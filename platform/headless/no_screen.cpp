// Showing windows on the screen without a display backend (a POSIX build
// without Xlib): every window stays a message target only.
#include "plat/screen.h"

namespace plat {

bool ConnectScreen(std::string* why) {
  if (why) *why = "this build has no display support (built without Xlib)";
  return false;
}
void DisconnectScreen() {}
bool ShowOnScreen(Hwnd, const ScreenStyle&, ScreenCallbacks) { return false; }
void HideFromScreen(Hwnd) {}
bool IsOnScreen(Hwnd) { return false; }
void InvalidateScreen(Hwnd) {}
uint64_t ScreenWindowOf(Hwnd) { return 0; }
bool ScreenClientOrigin(Hwnd, int&, int&) { return false; }
bool MoveOnScreenBy(Hwnd, int, int) { return false; }

}  // namespace plat
