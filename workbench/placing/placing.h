// Placing the planned components in the host's component table: each
// library's MakeCompo writes its component's geometry and type, then the
// workbench writes the designator, the parameter text, the dependency, the
// pin links and the instrument's kept settings, as a host records them.
#pragma once

#include <string>
#include <vector>

#include "workbench/placing/host_tables.h"
#include "workbench/placing/library_set.h"
#include "workbench/netlist/netlist.h"
#include "workbench/placing/placement_plan.h"

namespace wb {

// ADonne entries used here.
inline constexpr int kEntryDependency = 1;
inline constexpr int kEntryTimebase = 17;
inline constexpr int kEntryDivide = 18;
inline constexpr int kEntryRange = 19;

// Writes an ASCII parameter text into entries 0 and 2 .. 16 (an entry filled
// to all 16 units continues in the next). False when it does not fit.
bool WriteParamText(AComposant& c, const std::string& text);

// Places every part; false with `error` when a library refuses a component or
// places it with another number of pins than the netlist gives it.
// `settings`: the kept settings of the instruments, by designator as the file
// writes them ("Ins3" for VIns3).
bool PlaceComponents(const PlacementPlan& plan, const std::vector<InstrumentSettings>& settings, const LibrarySet& libs,
                     HostTables& tables, uint16_t language, std::string& error);

}  // namespace wb
