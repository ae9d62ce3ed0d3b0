// The program's arguments on POSIX: argv's bytes as they are.
#include "plat/program_arguments.h"

namespace plat {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1 || argv == nullptr) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace plat
