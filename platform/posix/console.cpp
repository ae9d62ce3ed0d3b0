// The console on POSIX: the terminal takes the program's bytes as they are.
#include "plat/console.h"

namespace plat {

ConsoleState UseUtf8Console() { return 0; }

void RestoreConsole(ConsoleState) {}

}  // namespace plat
