// The corners of the devices' equations in time (the edges of PULSE and PWL
// sources, the start of a delayed SIN), asked of each branch when needed
// and kept: the answer "the first corner after t" stays good for every time
// from t up to that corner.
#pragma once

#include <vector>

#include "numlib/src/device_set.h"

namespace numlib {

class Breakpoints {
 public:
  // Forgets every answer (a new circuit, or a new display step length).
  void Reset(int branchCount, double displayStep);
  // The first corner of any branch strictly after time t (+infinity for
  // none); false on a device error.
  bool Next(DeviceSet& devices, double t, double& corner);

 private:
  struct Answer {
    double askedAt = 0.0;
    double corner = 0.0;
    bool known = false;
  };
  std::vector<Answer> answers_;
  double displayStep_ = 0.0;
  // After a pass over every answer: the latest time asked at and the
  // earliest corner. A time from the one up to the other needs no branch
  // asked again, and its answer is that corner.
  bool summaryKnown_ = false;
  double latestAsked_ = 0.0;
  double earliestCorner_ = 0.0;
};

}  // namespace numlib
