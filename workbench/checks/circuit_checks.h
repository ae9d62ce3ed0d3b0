// The checks a circuit simulator makes before it solves, made on the
// netlist before anything is placed, with every fault named by its
// components and nodes: a loop of voltage sources (the run could not
// solve it), an open pin in the measured circuit (the run would end with
// "Top error"), a loop of voltage sources and inductors, nodes with no DC
// path to ground, a cut set of current sources, an instrument in no closed
// loop, a start from rest where a simulator would start from the DC solution,
// a .tran start time and a .temp that the run does not use.
#pragma once

#include <string>
#include <vector>

#include "workbench/netlist/netlist.h"

namespace wb {

struct CircuitFindings {
  std::vector<NetlistError> errors;  // the run cannot work: refused before it starts
  std::vector<NetlistError> warnings;  // it runs, but a simulator would refuse it or the result says little
};

// `instruments`: the element names of the instruments to be opened
// ("VIns1"); the open-pin and closed-loop checks concern their circuits.
CircuitFindings CheckCircuit(const Netlist& n, const std::vector<std::string>& instruments);

}  // namespace wb
