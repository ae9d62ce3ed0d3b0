// A short human-readable listing of a parsed netlist.
#pragma once

#include <string>

#include "workbench/netlist/netlist.h"

namespace wb {

std::string CircuitListing(const Netlist& n);

}  // namespace wb
