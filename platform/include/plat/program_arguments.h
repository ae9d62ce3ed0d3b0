// The arguments a program was started with, as UTF-8 text.
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

// [main thread] The arguments after the program's name, given `main`'s
// argc and argv. On POSIX they are argv's as they are. On Windows argv holds
// the arguments in the ANSI code page, which cannot spell every name (a
// character it lacks becomes '?'): they are read again from the process's
// UTF-16 command line instead (CommandLineToArgvW's splitting, the
// system's rules for quotes and backslashes).
PLAT_API std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace plat
