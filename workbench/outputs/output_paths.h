// Where a run's files go. Named files (--png, --samples, --plot) go where they are
// named, into a folder that must exist; the others go into the output
// folder (--out, default workbench-out), which is created. The message area
// goes into the output folder when it is named, else beside the named
// samples or picture, else into the default folder. No output may be the
// netlist itself or a file it includes (under any name: links count) or
// another output, nor a file there already that may not be written
// (read-only, or on Windows held open by another program); with several
// instruments, neither may any instrument's own file (instrument_paths.h).
#pragma once

#include <string>
#include <vector>

#include "workbench/cli/command_line.h"

namespace wb {

struct OutputPaths {
  std::string png;
  std::string samples;
  std::string messages;
};

// The folder of the files written when none is named.
inline constexpr const char* kDefaultOutFolder = "workbench-out";

// Fills the paths from the options (their `png`, `samples` and `outDir` are
// set to what is used) and creates the output folder when a file goes there.
// False with `error`, a sentence naming the path, when a path cannot be used.
// `included`: the files the netlist includes, which are kept as the netlist is;
// `instruments`: the names of the instruments the run opens ("Ins2").
bool PlanOutputPaths(RunOptions& o, const std::vector<std::string>& included,
                     const std::vector<std::string>& instruments, OutputPaths& paths, std::string& error);

}  // namespace wb
