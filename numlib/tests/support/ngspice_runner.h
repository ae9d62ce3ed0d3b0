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

// Transient analysis of `elements` (netlist lines) from 0 to tstop with the
// largest step h, storage elements at their initial conditions at time 0;
// returns the samples of `vector` (for instance "i(V1)"), or nothing when the
// run failed. `seconds` receives the simulator's wall time when not null.
std::optional<Samples> RunNgspice(const std::string& elements, const std::string& vector, double h, double tstop,
                                  double* seconds = nullptr);

// Linear interpolation of the samples at time t.
double Interpolate(const Samples& samples, double t);

}  // namespace numlib::testing
