// The simulated time of a run's display steps. A display step lasts a
// sixteenth of the division in force when it begins, and the window takes a
// new time base (a turn of the dial during the run) at the next step, which
// begins where the last one ended: the time of step n is the sum of the
// lengths of steps 1 .. n. Over a stretch with one time base it is counted
// as steps x length from the stretch's start, so that a run whose time base
// never changes has exactly the times n x Dt / 16.
#pragma once

#include <cstdint>

namespace wb {

class StepClock {
 public:
  // A new run at `secondsPerDivision`, before its first step.
  void Start(double secondsPerDivision);
  // A display step begins, at the time base now on the dial (the window
  // takes it for this step).
  void BeginStep(double secondsPerDivision);
  // The time base of the step begun last changing before its computation
  // (the user turned the dial while the step waited for its pace).
  void Retime(double secondsPerDivision);

  int64_t Steps() const { return steps_; }
  double SecondsPerDivision() const { return perDivision_; }
  // The simulated time at the end of step `step` (0: the start), for a step
  // at or after the last change of time base.
  double TimeAt(int64_t step) const;
  // The end of the step begun last, the simulated time of its measurement.
  double Now() const { return TimeAt(steps_); }
  // The simulated time at which the time base in force took effect.
  double SinceTime() const { return baseTime_; }

 private:
  int64_t steps_ = 0;
  double perDivision_ = 0;
  int64_t baseStep_ = 0;  // steps before the stretch at the time base in force
  double baseTime_ = 0;   // simulated time at its start
};

}  // namespace wb
