// Showing windows on the screen: this backend has no screen, so every window
// stays a message target only.
#include "plat/screen.h"

namespace plat {

bool ShowOnScreen(Hwnd, const ScreenStyle&, ScreenCallbacks) { return false; }
void HideFromScreen(Hwnd) {}
bool IsOnScreen(Hwnd) { return false; }
void InvalidateScreen(Hwnd) {}
uint64_t ScreenWindowOf(Hwnd) { return 0; }
bool ScreenClientOrigin(Hwnd, int&, int&) { return false; }

}  // namespace plat
