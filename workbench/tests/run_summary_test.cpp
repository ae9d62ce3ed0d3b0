#include "workbench/outputs/run_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace wb {
namespace {

TEST(RunSummary, ReportTextOfARunLine) {
  const std::u16string caption = u"Measure layout  Ins1";
  const struct {
    const char16_t* line;
    const char16_t* report;
  } cases[] = {
      {u"0132;Quellmar.dll;00:00:00:010000*Measure layout  Ins1:Time reached 17:06:07", u"Time reached"},
      {u"0132;Quellmar.dll;00:00:00:010000*Measure layout  Ins1:Time reached 5:06:07 PM", u"Time reached"},
      {u"0132;Quellmar.dll;00:00:00:000000*Measure layout  Ins1:Miss at least ground 17:06:07", u"Miss at least ground"},
      {u"0132;Quellmar.dll;00:00:00:000000*Measure layout  Ins1:D3: reverse voltage 05.06.07", u"D3: reverse voltage"},
      {u"0132;Quellmar.dll;00:00:00:000000*Other window:Time reached 17:06:07", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLineReport(c.line, caption), c.report);
  // The simulated time tells which reports came from the same step.
  EXPECT_EQ(RunLineStep(cases[0].line), u"00:00:00:010000");
  EXPECT_EQ(RunLineStep(u"0101;Quellmar.dll;25/12/2026 time 17:06:07"), u"");
}

TEST(RunSummary, StatisticsAndCsvKeepTheValuesAsSent) {
  const std::vector<Sample> samples = {{1, 6.25e-5, 3.0f}, {2, 1.25e-4, -1.0f}, {3, 1.875e-4, 1e-7f}};
  const CurrentStats s = Stats(samples);
  EXPECT_FLOAT_EQ(static_cast<float>(s.min), -1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.max), 3.0f);
  EXPECT_NEAR(s.mean, (3.0 - 1.0 + 1e-7) / 3, 1e-12);
  EXPECT_NEAR(s.rms, std::sqrt((9.0 + 1.0) / 3), 1e-9);
  RunningStats running;
  for (const Sample& x : samples) running.Add(x.current);
  EXPECT_EQ(running.Count(), 3);
  EXPECT_EQ(running.Figures().rms, s.rms);
  EXPECT_EQ(std::string(kSamplesHeader), "step,time_s,current_A\n");
  // The third current reads back as exactly the single-precision value sent.
  const std::string row = SampleRow(samples[2]);
  EXPECT_EQ(std::stof(row.substr(row.rfind(',') + 1)), 1e-7f);
  EXPECT_EQ(SampleRow(samples[1]), "2,0.000125,-1\n");
}

// Rows are written without printf; their text stays exactly printf's, so
// files written before and after read the same.
TEST(RunSummary, SampleRowsAreTheTextPrintfWrites) {
  std::mt19937_64 rng(5);
  std::vector<Sample> samples = {{0, 0.0, 0.0f},
                                 {1, 1e-5, -0.0f},
                                 {9223372036854775807LL, 1e300, std::numeric_limits<float>::max()},
                                 {-1, -4.9406564584124654e-324, std::numeric_limits<float>::denorm_min()},
                                 {42, std::numeric_limits<double>::infinity(), std::nanf("")},
                                 {7, 0.1 + 0.2, 1.0f / 3.0f}};
  for (int i = 0; i < 20000; ++i) {
    uint64_t t = rng(), c = rng();
    double time;
    float current;
    std::memcpy(&time, &t, sizeof time);
    const uint32_t c32 = static_cast<uint32_t>(c);
    std::memcpy(&current, &c32, sizeof current);
    samples.push_back({static_cast<int64_t>(rng() >> (rng() % 64)), time, current});
  }
  // A NaN keeps its sign, as glibc's printf writes it; the Windows C
  // library's printf leaves the sign out, so NaNs are written here.
  auto field = [](double v, const char* format) {
    if (std::isnan(v)) return std::string(std::signbit(v) ? "-nan" : "nan");
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return std::string(buf);
  };
  for (const Sample& x : samples) {
    const std::string want = std::to_string(static_cast<long long>(x.step)) + "," + field(x.time, "%.17g") + "," +
                             field(static_cast<double>(x.current), "%.9g") + "\n";
    ASSERT_EQ(SampleRow(x), want);
  }
}

}  // namespace
}  // namespace wb
