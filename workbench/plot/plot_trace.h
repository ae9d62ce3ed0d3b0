// The whole run's current as a plot needs it, in bounded memory: the
// samples fold into at most kMaxBuckets buckets of consecutive samples, each
// keeping its first, last, lowest and highest current; when the buckets are
// full, neighbours merge and every bucket covers twice as many samples. The
// extremes of the run are kept exactly, with their times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wb {

struct PlotBucket {
  double t0 = 0, t1 = 0;  // times of its first and last sample, seconds
  float first = 0, last = 0, lo = 0, hi = 0;
  int64_t count = 0;
};

struct Extreme {
  double time = 0;
  float current = 0;
};

class PlotTrace {
 public:
  static constexpr size_t kMaxBuckets = 4096;

  // [ui thread] One sample, in the order of the run.
  void Add(double time, float current);

  const std::vector<PlotBucket>& Buckets() const { return buckets_; }
  int64_t Count() const { return count_; }
  const Extreme& Min() const { return min_; }
  const Extreme& Max() const { return max_; }

 private:
  void Merge();

  std::vector<PlotBucket> buckets_;
  int64_t perBucket_ = 1;  // samples a full bucket holds
  int64_t count_ = 0;
  Extreme min_, max_;
};

}  // namespace wb
