// Pacing a run (--pace N): the simulated time runs at most N times as fast as
// the wall clock, so that a slow circuit can be watched. Each run is paced
// from its own start (a power-on on the screen starts a new one), and the
// wall time it spends held by the Pause button does not count.
#pragma once

#include <chrono>
#include <optional>

namespace wb {

struct RunContext;
struct Probe;

// The wall clock of one run as the pace counts it.
class RunPace {
 public:
  using Clock = std::chrono::steady_clock;

  // The run starts now.
  void Start(Clock::time_point now);
  // The Pause button as last seen: the time held down is not counted.
  void NotePause(bool down, Clock::time_point now);
  // Held by the Pause button when last seen.
  bool Paused() const { return pausedSince_.has_value(); }
  // When a run that has reached `seconds` of simulated time may go on.
  Clock::time_point Due(double seconds, double pace) const;

 private:
  Clock::time_point start_{};
  Clock::duration paused_{};
  std::optional<Clock::time_point> pausedSince_;
};

// [ui thread] Called as a display step of `probe` begins (its worker waits
// for the window meanwhile): when the run is ahead of its pace, handles the
// windows' messages and input until the wall clock catches up, the
// instrument is switched off, or its window goes. A turn of the time-base
// dial meanwhile retimes the step.
void PaceStep(RunContext& ctx, Probe& probe);

}  // namespace wb
