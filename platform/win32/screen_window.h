// What the window backend tells the screen windows (screen_window.cpp).
#pragma once

#include "plat/types.h"

namespace plat::win32 {

// [window's owner thread] The layer window is being destroyed: its screen
// window goes with it.
void ScreenWindowGone(Hwnd hwnd);

}  // namespace plat::win32
