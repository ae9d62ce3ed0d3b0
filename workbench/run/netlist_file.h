// Reading the netlist: from a file or from standard input ("-"), at most a
// netlist's worth of bytes, with the system's reason when it cannot be read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace wb {

// Largest netlist read: 64 MiB, far above any circuit the instrument can run,
// so that a device or a runaway file is refused instead of read until memory
// runs out.
inline constexpr size_t kMaxNetlistBytes = size_t{64} << 20;

// The file named on the command line that stands for standard input.
inline constexpr const char* kStandardInputName = "-";

// Reads the whole file `path` (UTF-8; or standard input for "-"); false with `error`, a
// sentence such as "cannot be read: No such file or directory", "is a
// folder, not a netlist" or "is larger than 64 MiB". `stopped`, when given,
// is asked before the file is opened and before each read: true ends the
// reading (a wait that a signal cut short fails on its own).
bool ReadNetlistFile(const std::string& path, std::string& text, std::string& error,
                     size_t maxBytes = kMaxNetlistBytes, const std::function<bool()>& stopped = {});

}  // namespace wb
