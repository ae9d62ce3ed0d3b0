// No display support: the POSIX message wait watches its own queue only.
#include "posix/display_wait.h"

namespace plat::posix {

int DisplayFd() { return -1; }
int DisplayWaitLimitMs() { return -1; }
void ServeDisplay() {}
void ForgetPresentation(Hwnd) {}

}  // namespace plat::posix
