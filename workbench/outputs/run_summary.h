// What a run leaves: the measurements the instrument window received, and
// the figures the workbench prints about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wb {

struct Sample {
  int64_t step = 0;    // display step, from 1
  double time = 0;     // simulated time of the step, seconds
  float current = 0;   // amperes, exactly as sent
};

struct CurrentStats {
  double min = 0, max = 0, mean = 0, rms = 0;
};

// The figures of the currents, kept up to date sample by sample so that a
// run of any length needs no list of its samples.
class RunningStats {
 public:
  void Add(double current);
  int64_t Count() const { return count_; }
  // All 0 without samples.
  CurrentStats Figures() const;

 private:
  int64_t count_ = 0;
  double min_ = 0, max_ = 0, sum_ = 0, squares_ = 0;
};

// Statistics of the currents; all 0 without samples.
CurrentStats Stats(const std::vector<Sample>& samples);

// The samples file is CSV: this header line, then one row per sample: step,
// time in seconds (17 significant digits), current in amperes (9
// significant digits: the single-precision value exactly).
inline constexpr const char* kSamplesHeader = "step,time_s,current_A\n";
std::string SampleRow(const Sample& s);
// The row into `buf` (kSampleRowBytes); returns its length.
inline constexpr size_t kSampleRowBytes = 96;
size_t FormatSampleRow(const Sample& s, char (&buf)[kSampleRowBytes]);

// The report text of a run line "0132;Quellmar.dll;<time>*<caption>:<text> <time of day>":
// the text between the caption's ":" and the last blank; empty when the line
// has another form.
std::u16string RunLineReport(const std::u16string& line, const std::u16string& caption);
// The simulated time of such a line, "<time>" as written; empty for a line of another form.
std::u16string RunLineStep(const std::u16string& line);

// Seconds as "1.5 ms", "20 us", "3 s".
std::string EngineeringSeconds(double s);
// Amperes as "4.000 mA".
std::string EngineeringAmperes(double a);

}  // namespace wb
