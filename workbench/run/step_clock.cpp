#include "workbench/run/step_clock.h"

namespace wb {

void StepClock::Start(double secondsPerDivision) {
  *this = StepClock();
  perDivision_ = secondsPerDivision;
}

void StepClock::BeginStep(double secondsPerDivision) {
  ++steps_;
  Retime(secondsPerDivision);
}

void StepClock::Retime(double secondsPerDivision) {
  if (secondsPerDivision == perDivision_) return;
  // The new stretch begins where the step before this one ended.
  if (steps_ > 0) {
    baseTime_ = TimeAt(steps_ - 1);
    baseStep_ = steps_ - 1;
  }
  perDivision_ = secondsPerDivision;
}

double StepClock::TimeAt(int64_t step) const {
  return baseTime_ + static_cast<double>(step - baseStep_) * perDivision_ / 16.0;
}

}  // namespace wb
