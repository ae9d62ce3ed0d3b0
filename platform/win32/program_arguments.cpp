// The program's arguments on Windows: the process's UTF-16 command line
// split into arguments by the system and converted to UTF-8 once, here.
#include "plat/program_arguments.h"

#include "win32_api.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace plat {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {  // no memory for the split: the C runtime's arguments
    if (argc < 1 || argv == nullptr) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(win32::Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace plat
