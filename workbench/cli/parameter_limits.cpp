#include "workbench/cli/parameter_limits.h"

#include <cmath>
#include <cstdio>

#include "workbench/placing/host_parameters.h"

namespace wb {
namespace {

struct Limit {
  int k;
  double least, most;  // inclusive
  const char* what;    // "the Newton iterations per sub-step"
};

// The sub-step count doubles up to the largest one and must stay a 32-bit
// integer; a display step of hours at Off is past anything the dials offer (5 s
// per division); a current factor past 1e20 overflows the single-precision
// measurement.
constexpr Limit kLimits[] = {
    // (0 and below are refused when the time base is at Off, where it counts.)
    {param::kOffTimePerDiv, -1e308, 1e4, "the seconds per division at Off"},
    {param::kCurrentFactor, -1e20, 1e20, "the current factor"},
    {param::kNewtonIterations, 1, 1e6, "the Newton iterations per sub-step"},
    {param::kMaxSubSteps, 1, 1 << 30, "the largest number of sub-steps"},
};

std::string Shortest(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

}  // namespace

std::optional<std::string> ParameterProblem(int k, double v) {
  if (!std::isfinite(v)) return "a host parameter must be a finite number";
  for (const Limit& l : kLimits)
    if (l.k == k && !(v >= l.least && v <= l.most))
      return std::string(l.what) + " must lie in " + Shortest(l.least) + " .. " + Shortest(l.most) +
             " (workbench help params)";
  return std::nullopt;
}

}  // namespace wb
