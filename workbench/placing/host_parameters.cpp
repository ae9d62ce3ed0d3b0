#include "workbench/placing/host_parameters.h"

namespace wb {

std::vector<double> HostParameters(const Netlist& n, const RunOptions& o) {
  std::vector<double> p(kHostParameterCount, 0.0);
  p[param::kAmbient] = 27.0;
  // One display step (a sixteenth of a division) is one .tran print step.
  p[param::kOffTimePerDiv] = n.tran ? n.tran->step * 16.0 : kDefaultTimePerDiv;
  p[param::kCurrentFactor] = 1.0;
  p[param::kNewtonIterations] = 50;
  p[param::kMaxSubSteps] = 1024;
  p[param::kTolerance] = 1e-4;
  p[param::kJournal] = 1.0;
  const bool linear = o.solver && *o.solver == "linear";
  p[param::kAuto] = linear ? 0.0 : 1.0;
  p[param::kSolver] = linear ? 2.0 : 0.0;
  for (const auto& [k, v] : o.params) p[static_cast<size_t>(k)] = v;
  return p;
}

}  // namespace wb
