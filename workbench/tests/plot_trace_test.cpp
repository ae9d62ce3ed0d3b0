// The plot's folding of a run into bounded buckets keeps what the plot shows:
// every sample counted, each bucket's extremes, the run's extremes exactly.
#include "workbench/plot/plot_trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb {
namespace {

TEST(PlotTrace, FoldsALongRunIntoBoundedBucketsWithoutLosingAnExtreme) {
  PlotTrace t;
  const int64_t n = 1'000'003;  // not a power of two: the last bucket is partial
  for (int64_t k = 1; k <= n; ++k) {
    float c = static_cast<float>(std::sin(static_cast<double>(k) * 1e-4));
    if (k == 777'777) c = 5.0f;    // one spike up
    if (k == 123'457) c = -4.0f;   // and one down
    t.Add(static_cast<double>(k) * 1e-6, c);
  }
  ASSERT_LE(t.Buckets().size(), PlotTrace::kMaxBuckets);
  EXPECT_GT(t.Buckets().size(), PlotTrace::kMaxBuckets / 2);
  EXPECT_EQ(t.Count(), n);
  int64_t counted = 0;
  float hi = -10, lo = 10;
  for (size_t i = 0; i < t.Buckets().size(); ++i) {
    const PlotBucket& b = t.Buckets()[i];
    counted += b.count;
    hi = std::max(hi, b.hi);
    lo = std::min(lo, b.lo);
    EXPECT_LE(b.lo, std::min(b.first, b.last));
    EXPECT_GE(b.hi, std::max(b.first, b.last));
    if (i > 0) {
      EXPECT_GT(b.t0, t.Buckets()[i - 1].t1);
    }
  }
  EXPECT_EQ(counted, n);
  EXPECT_EQ(hi, 5.0f);
  EXPECT_EQ(lo, -4.0f);
  EXPECT_EQ(t.Max().current, 5.0f);
  EXPECT_DOUBLE_EQ(t.Max().time, 0.777777);
  EXPECT_DOUBLE_EQ(t.Min().time, 0.123457);
  EXPECT_DOUBLE_EQ(t.Buckets().front().t0, 1e-6);
  EXPECT_DOUBLE_EQ(t.Buckets().back().t1, static_cast<double>(n) * 1e-6);
}

TEST(PlotTrace, AShortRunKeepsEverySample) {
  PlotTrace t;
  for (int k = 0; k < 10; ++k) t.Add(k, static_cast<float>(k % 3));
  ASSERT_EQ(t.Buckets().size(), 10u);
  EXPECT_EQ(t.Buckets()[4].first, 1.0f);
  EXPECT_EQ(t.Min().time, 0.0);  // the first of equal extremes
}

}  // namespace
}  // namespace wb
