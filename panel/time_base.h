// Time-base dial: dial position to seconds per division and the label text.
#pragma once

#include <optional>
#include <string_view>

namespace panel {

// Positions of the time-base dial; position 0 is "Off" (time per division
// taken from the host while a run lasts).
inline constexpr int kTimeBaseOff = 0;
inline constexpr int kTimeBaseMax = 26;

struct TimeBaseStep {
  double seconds_per_division;
  std::u16string_view text;  // label text, e.g. u"500µS"
};

// The step of dial positions 1 … 26; no value for "Off" and for any other
// position (the caller shows the localized "Off" text for position 0).
std::optional<TimeBaseStep> TimeBaseAt(int position);

}  // namespace panel
