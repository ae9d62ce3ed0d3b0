// The workbench program: command line to exit code.
#pragma once

#include <string>
#include <vector>

namespace wb {

// Runs the workbench with the program's arguments (after its name, UTF-8);
// returns the exit code.
int WorkbenchMain(const std::vector<std::string>& args);

}  // namespace wb
