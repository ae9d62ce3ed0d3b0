// The host parameter array the workbench hands to the libraries: ambient
// temperature, time per division for a time base at "Off", current factor,
// Newton iterations, largest number of sub-steps, tolerance, journal flag
// and solver choice, each overridable from the command line.
#pragma once

#include <vector>

#include "workbench/cli/command_line.h"
#include "workbench/netlist/netlist.h"

namespace wb {

// Index of each entry the libraries read.
namespace param {
inline constexpr int kAmbient = 0;         // ambient temperature, °C
inline constexpr int kOffTimePerDiv = 1;   // seconds per division while the time base is "Off"
inline constexpr int kCurrentFactor = 2;   // factor applied to the measured current
inline constexpr int kNewtonIterations = 3;
inline constexpr int kMaxSubSteps = 4;
inline constexpr int kTolerance = 5;
inline constexpr int kJournal = 9;         // 1.0: run reports go to the message area
inline constexpr int kAuto = 10;           // not 0: iterate (Newton)
inline constexpr int kSolver = 19;         // 2.0: linear solver, else Newton sub-steps
}  // namespace param

// Seconds per division when the netlist has no .tran: 1 ms.
inline constexpr double kDefaultTimePerDiv = 1e-3;

std::vector<double> HostParameters(const Netlist& n, const RunOptions& o);

}  // namespace wb
