// What the POSIX message wait needs from the display backend (not part of
// the layer's interface). The display's connection belongs to one thread;
// on every other thread these answer "no display" at once.
#pragma once

#include <cstdint>

#include "plat/types.h"

namespace plat::posix {

// [any thread] The display connection's file descriptor when the calling
// thread owns the display and is not inside one of its event handlers, else
// -1 (the wait then watches the queue only).
int DisplayFd();

// [display thread] How long the thread may sleep before the display needs
// it: 0 when events are already read and waiting or a repaint is due, the
// milliseconds to the next due repaint, or -1 for no limit. Looks at no
// more than memory: it runs before every wait.
int DisplayWaitLimitMs();

// [any thread] Handles the display's events and the repaints that are due;
// does nothing off the display thread or when already running on it.
void ServeDisplay();

// [any thread] The window `hwnd` is destroyed: it goes off the screen (at
// once on the display thread, at the display thread's next turn otherwise).
void ForgetPresentation(Hwnd hwnd);

}  // namespace plat::posix
