// The instrument's scales as its dials show them: the time-base dial
// (seconds per division, positions 0 .. 26, 0 "Off") and the current-range
// dial (amperes per division, positions 0 .. 17, each divided by 10^9 with
// the division button down), and the reading of a setting given either as a
// dial position or as the value the dial shows ("1ms", "500uA/div").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wb {

inline constexpr int kTimebasePositions = 27;  // 0 .. 26
inline constexpr int kRangePositions = 18;     // 0 .. 17
inline constexpr int kPositionDialPositions = 11;  // 0 .. 10

struct TimebaseStep {
  double secondsPerDivision;  // 0 for "Off"
  const char* label;          // as the dial's label writes it
};

struct RangeStep {
  double amperesPerDivision;  // with the division button up
  const char* label;          // with the button up
  const char* dividedLabel;   // with the button down (amperes / 10^9)
};

const TimebaseStep& TimebaseAt(int position);  // 0 .. 26
const RangeStep& RangeAt(int position);        // 0 .. 17

// Seconds per division of positions 1 .. 26; nothing for 0 ("Off": the host
// parameter decides) and for positions outside the dial.
std::optional<double> DialSecondsPerDivision(int position);

// A time-base setting: a position "12", "off", or a value with its unit
// "1ms", "1 ms", "500us", "500µs/div" that the dial has. False with `error`
// naming the settings the dial has.
bool ReadTimebase(std::string_view text, int& position, std::string& error);

struct RangeSetting {
  int position = 0;
  std::optional<bool> divided;  // set when a value chose it (a position leaves the button alone)
};

// A range setting: a position "5", or a value with its unit "10mA",
// "500uA/div", "50pA" (a value below 10 nA is a divided range).
bool ReadRange(std::string_view text, RangeSetting& out, std::string& error);

// The text of "workbench help scales".
std::string ScalesHelpText();

}  // namespace wb
