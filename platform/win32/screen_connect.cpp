// Connecting to the screen on Windows: the desktop is always there.
#include "plat/screen.h"

namespace plat {

bool ConnectScreen(std::string*) { return true; }
void DisconnectScreen() {}

}  // namespace plat
