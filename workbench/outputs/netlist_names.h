// The libraries' texts speak of components by their placed designators,
// which can differ from the netlist's names (numbers are unique within a
// library, so C1 beside R1 is placed as C2). What the workbench prints says
// the netlist's names instead.
#pragma once

#include <string>
#include <string_view>

#include "workbench/placing/placement_plan.h"

namespace wb {

// `text` with every placed designator that stands for a differently named
// netlist element replaced by that name. Designators are matched as whole
// words (letters, digits and '_'), all in one pass, so a name that is also
// another part's designator is not replaced twice.
std::string WithNetlistNames(std::string_view text, const PlacementPlan& plan);
std::u16string WithNetlistNames(std::u16string_view text, const PlacementPlan& plan);

}  // namespace wb
