// Pacing a run (--pace N): the simulated time runs at most N times as fast as
// the wall clock, so that a slow circuit can be watched.
#pragma once

namespace wb {

struct RunContext;
struct Probe;

// [ui thread] Called as a display step of `probe` begins (its worker waits
// for the window meanwhile): when the run is ahead of its pace, handles the
// windows' messages and input until the wall clock catches up, the
// instrument is switched off, or its window goes.
void PaceStep(RunContext& ctx, Probe& probe);

}  // namespace wb
