// Small circuits described twice, for the reference simulator and for the
// test devices, with the display step and run length of their comparison.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {

struct Reference {
  const char* name;
  std::string netlist;                     // the same circuit for the reference simulator
  std::string vector;                      // the reference's measured vector
  std::function<int(TestCircuit&)> build;  // our circuit; returns the measured branch
  double h;                                // display step
  int steps;
  double bound;                            // largest deviation, fraction of the peak
  bool linear;                             // also solved in the linear mode
};

// RC and RL steps, series RLC ringing, a current source into RC, two
// sources, a half-wave rectifier with RC load and a diode clamp.
std::vector<Reference> ReferenceCircuits();

// Test names in failure messages.
inline void PrintTo(const Reference& r, std::ostream* os) { *os << r.name; }

}  // namespace numlib::testing
