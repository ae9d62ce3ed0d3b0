// The workbench program: command line to exit code.
#pragma once

namespace wb {

// Runs the workbench with the program's arguments; returns the exit code.
int WorkbenchMain(int argc, char** argv);

}  // namespace wb
