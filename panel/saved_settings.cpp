/*
 * Turns fixed-width text fields into integers and back, and derives the dial positions and button
 * state from them. The parser is strict and reports bad text as no value. The restoring step keeps
 * its zero defaults for such fields and clamps the dial numbers it does get.
 */
#include "panel/saved_settings.h"

#include <algorithm>
#include <string>

#include "panel/current_range.h"
#include "panel/time_base.h"

namespace panel {

std::optional<std::int32_t> ReadSavedInteger(SavedField field) {
  std::size_t end = 0;
  while (end < field.size() && field[end] != u'\0') ++end;
  std::size_t i = 0;
  bool negative = false;
  if (i < end && (field[i] == u'-' || field[i] == u'+')) {
    negative = field[i] == u'-';
    ++i;
  }
  if (i == end) return std::nullopt;
  std::int64_t value = 0;
  for (; i < end; ++i) {
    const char16_t c = field[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // The limit is 2^31, one above INT32_MAX, so that the digits of INT32_MIN pass; without a
    // minus sign that same value is refused after the loop.
    if (value > (std::int64_t{1} << 31)) return std::nullopt;  // at most 15 digits fit anyway
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void WriteSavedInteger(SavedFieldOut field, std::int32_t value) {
  const std::string digits = std::to_string(value);  // at most 11 characters
  // Clears the tail, so no digits of a longer earlier text remain.
  std::fill(field.begin(), field.end(), u'\0');
  std::copy(digits.begin(), digits.end(), field.begin());
}

RestoredSettings RestoreSettings(SavedField time_base, SavedField divided, SavedField range) {
  RestoredSettings s{0, 0, false};
  if (auto r = ReadSavedInteger(range)) {
    s.range_position = std::clamp(*r, kRangeMin, kRangeMax);
    const auto d = ReadSavedInteger(divided);
    s.divided = d.has_value() && *d != 0;
  }
  if (auto t = ReadSavedInteger(time_base)) {
    s.time_base_position = std::clamp(*t, kTimeBaseOff, kTimeBaseMax);
  }
  return s;
}

}  // namespace panel
