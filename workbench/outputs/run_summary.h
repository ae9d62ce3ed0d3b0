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

// Statistics of the currents; all 0 without samples.
CurrentStats Stats(const std::vector<Sample>& samples);

// CSV with a header: step, time in seconds (17 significant digits), current
// in amperes (9 significant digits: the single-precision value exactly).
std::string SamplesCsv(const std::vector<Sample>& samples);

// The report text of a run line "0132;Quellmar.dll;<time>*<caption>:<text> <time of day>":
// the text between the caption's ":" and the last blank; empty when the line
// has another form.
std::u16string RunLineReport(const std::u16string& line, const std::u16string& caption);

// Seconds as "1.5 ms", "20 us", "3 s".
std::string EngineeringSeconds(double s);
// Amperes as "4.000 mA".
std::string EngineeringAmperes(double a);

}  // namespace wb
