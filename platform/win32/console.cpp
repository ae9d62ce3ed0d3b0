// The console on Windows: its output code page set to UTF-8 for the
// program's run, the one it had given back at the end. The C runtime
// (msvcrt.dll) writes a text-mode stream's bytes to the console as they are,
// which the console reads in its output code page.
#include "plat/console.h"

#include "win32_api.h"

namespace plat {

ConsoleState UseUtf8Console() {
  const UINT before = GetConsoleOutputCP();  // 0 without a console
  if (before == 0 || before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return 0;
  return before;
}

void RestoreConsole(ConsoleState before) {
  if (before != 0) SetConsoleOutputCP(before);
}

}  // namespace plat
