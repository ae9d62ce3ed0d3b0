/*
 * Folds samples into buckets as they arrive: each one extends the last bucket or opens a new one.
 */
#include "workbench/plot/plot_trace.h"

#include <algorithm>

namespace wb {

void PlotTrace::Add(double time, float current) {
  // The strict comparison keeps the earliest time when an extreme repeats.
  if (count_ == 0 || current < min_.current) min_ = {time, current};
  if (count_ == 0 || current > max_.current) max_ = {time, current};
  ++count_;
  if (buckets_.empty() || buckets_.back().count >= perBucket_) {
    // With 4096 full buckets of 1 sample, Merge leaves 2048 of 2 and doubles perBucket_; the last
    // one is still full, so sample 4097 opens a new bucket.
    if (buckets_.size() == kMaxBuckets) Merge();
    if (buckets_.empty() || buckets_.back().count >= perBucket_) {
      buckets_.push_back({time, time, current, current, current, current, 1});
      return;
    }
  }
  PlotBucket& b = buckets_.back();
  b.t1 = time;
  b.last = current;
  b.lo = std::min(b.lo, current);
  b.hi = std::max(b.hi, current);
  ++b.count;
}

void PlotTrace::Merge() {
  std::vector<PlotBucket> merged;
  merged.reserve(kMaxBuckets / 2 + 1);
  for (size_t i = 0; i < buckets_.size(); i += 2) {
    PlotBucket b = buckets_[i];
    if (i + 1 < buckets_.size()) {
      const PlotBucket& n = buckets_[i + 1];
      b.t1 = n.t1;
      b.last = n.last;
      b.lo = std::min(b.lo, n.lo);
      b.hi = std::max(b.hi, n.hi);
      b.count += n.count;
    }
    merged.push_back(b);
  }
  buckets_ = std::move(merged);
  perBucket_ *= 2;
}

}  // namespace wb
