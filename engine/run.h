// The chain of passes of one run, from the start values to the end.
#pragma once

#include "engine/run_context.h"

namespace engine {

// [worker] Start values, component loop, record count, dependencies, pin
// links, topology, preparation and display steps, in this order, until one
// of them ends the run. A fault (index or overflow) or a failed allocation
// ends it with a fixed text. Never throws.
Flow RunPasses(RunContext& ctx);

// [worker] The topology pass on the run's records: sizes and fills the Gest
// array, sets JCompo, l and the branch count, or fails with message 2, 4 or 5.
Flow Topology(RunContext& ctx);

// [worker] RunPasses, then the stop-and-report routine when the run ended
// with a report. Never throws.
void RunToEnd(RunContext& ctx);

}  // namespace engine
