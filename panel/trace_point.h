// Where a measured sample lands on the 160 x 160 trace: logarithmic
// compression, row and column, with the fallbacks used when the arithmetic
// cannot give an integer.
#pragma once

#include <cstdint>

namespace panel {

inline constexpr int kTraceWidth = 160;
inline constexpr int kTraceHeight = 160;
// Row just below the last visible row; the lowest row a point may take.
inline constexpr int kTraceBottomRow = kTraceHeight;
// Column given to a sample whose column cannot be computed (forces a scroll).
inline constexpr int kColumnFallback = kTraceWidth;

// Logarithmic vertical scale: a current of at least one division is drawn
// at 1 + log10(divisions) divisions, keeping its sign; smaller currents and
// zero are unchanged. The result is single precision, as stored for drawing.
float LogCompressed(float current, double amperes_per_division);

// Row of a current: 160 - zero_line - current * 16 / amperes_per_division,
// rounded half to even. When that is not a 32-bit integer (overflow, not a
// number, division by zero) the row is -160 * sign(current). Not clamped.
std::int32_t TraceRow(float current, double amperes_per_division, std::int32_t zero_line_height);

// Column of a sample at the given simulated time: time * 16 / seconds per
// division, rounded half to even; 160 when that is not a 32-bit integer.
std::int32_t TraceColumn(double simulated_time, double seconds_per_division);

// Limits a row to the drawable rows 0 … 160.
std::int32_t ClampRow(std::int32_t row);

}  // namespace panel
