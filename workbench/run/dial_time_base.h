// The time base of an instrument as its window takes it at the next display
// step: the time-base dial's seconds per division, or at "Off" host
// parameter 1.
#pragma once

namespace wb {

struct RunContext;
struct Probe;

// [ui thread] Seconds per division; reads the dial through the window's
// automation (microseconds).
double DialTimeBase(const RunContext& ctx, const Probe& probe);

}  // namespace wb
