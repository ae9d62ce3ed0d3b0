// Runs the reference simulator in batch mode on a netlist and reads back one
// vector of its transient result.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace numlib::testing {

// True when `ngspice` is on the PATH.
bool NgspiceAvailable();

using Samples = std::vector<std::pair<double, double>>;  // (time, value)

// How closely the simulator is asked to solve: converged (largest step
// h / kConvergedDivision, reltol 1e-5, the gear method), the reference of
// accuracy; or at the largest step h with its defaults, the reference of speed.
enum class Accuracy { kConverged, kSameStep };
inline constexpr double kConvergedDivision = 200.0;

// Transient analysis of `elements` (netlist lines) from 0 to tstop with
// print step h, storage elements at their initial conditions at time 0;
// returns the samples of `vector` (for instance "i(V1)"), or nothing when the
// run failed. `seconds` receives the simulator's wall time when not null.
std::optional<Samples> RunNgspice(const std::string& elements, const std::string& vector, double h, double tstop,
                                  double* seconds = nullptr, Accuracy accuracy = Accuracy::kConverged);

// Linear interpolation of the samples at time t.
double Interpolate(const Samples& samples, double t);

}  // namespace numlib::testing
