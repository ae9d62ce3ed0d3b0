// Seconds per division of the instrument's time-base dial positions.
#pragma once

#include <optional>

namespace wb {

// Position 1 .. 26 of the dial; nothing for 0 ("Off": the host parameter
// decides) and for positions outside the dial.
std::optional<double> DialSecondsPerDivision(int position);

}  // namespace wb
