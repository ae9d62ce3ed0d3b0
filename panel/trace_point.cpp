/*
 * Turns a measured sample into a column and a row of the trace image. TraceRow and TraceColumn
 * compute in double precision and share one checked rounding step, so a division by zero or an
 * overflow yields a fallback instead of an undefined cast. TraceRow may return a row outside the
 * picture; ClampRow is the separate step that limits it.
 */
#include "panel/trace_point.h"

#include <cmath>
#include <limits>
#include <optional>

#include "panel/position_dial.h"

namespace panel {
namespace {

// Rounds half to even; no value when the result is not a 32-bit integer.
std::optional<std::int32_t> RoundToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default mode: to nearest, ties to even
  // Both limits are exact as doubles, and the test follows the rounding: 2147483647.4 becomes
  // 2147483647 and is kept.
  if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

int Sign(float value) {
  if (value > 0.0f) return 1;
  if (value < 0.0f) return -1;
  return 0;  // zero and not-a-number
}

}  // namespace

float LogCompressed(float current, double amperes_per_division) {
  if (current == 0.0f) return current;
  double divisions = static_cast<double>(current) / amperes_per_division;
  // The two scales meet at one division, since 1 + log10(1) is 1. Ten divisions are drawn at two.
  if (std::fabs(divisions) < 1.0) return current;
  divisions = 1.0 + std::log10(std::fabs(divisions));
  if (current < 0.0f) divisions = -divisions;
  return static_cast<float>(divisions * amperes_per_division);
}

std::int32_t TraceRow(float current, double amperes_per_division, std::int32_t zero_line_height) {
  const double row = static_cast<double>(kTraceHeight) - zero_line_height -
                     static_cast<double>(current) * kPixelsPerDivision / amperes_per_division;
  if (auto r = RoundToInt32(row)) return *r;
  // After ClampRow a positive overflow lands on row 0, a negative one on row 160, and not-a-number
  // on row 0.
  return -kTraceHeight * Sign(current);
}

std::int32_t TraceColumn(double simulated_time, double seconds_per_division) {
  const double column = simulated_time * kPixelsPerDivision / seconds_per_division;
  if (auto c = RoundToInt32(column)) return *c;
  return kColumnFallback;
}

std::int32_t ClampRow(std::int32_t row) {
  if (row < 0) return 0;
  if (row > kTraceBottomRow) return kTraceBottomRow;
  return row;
}

}  // namespace panel
