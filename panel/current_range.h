// Current-range dial: dial position to amperes per division and range text,
// plain or divided by 10^9 (the "/CH I" button).
#pragma once

#include <optional>
#include <string_view>

namespace panel {

inline constexpr int kRangeMin = 0;
inline constexpr int kRangeMax = 17;
// Divisor applied to every range while the divide button is down.
inline constexpr double kRangeDivisor = 1e9;

struct CurrentRange {
  double amperes_per_division;
  std::u16string_view text;  // e.g. u"50mA", divided u"50pA"
};

// The range of dial positions 0 … 17; no value for any other position.
std::optional<CurrentRange> CurrentRangeAt(int position, bool divided);

}  // namespace panel
