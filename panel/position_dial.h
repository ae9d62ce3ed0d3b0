// Vertical position dial: height of the trace's zero line and the current
// that this offset stands for.
#pragma once

namespace panel {

inline constexpr int kPositionMin = 0;
inline constexpr int kPositionMax = 10;
inline constexpr int kPositionCentre = 5;
// Pixels per division of the trace, both directions.
inline constexpr int kPixelsPerDivision = 16;
// Height of the zero line when the dial stands at its centre.
inline constexpr int kZeroLineCentre = kPositionCentre * kPixelsPerDivision;

// Height of the zero line above the bottom of the trace, in pixels.
constexpr int ZeroLineHeight(int position) { return kPixelsPerDivision * position; }

// The current that the zero-line offset stands for, in amperes.
constexpr double OffsetCurrent(double amperes_per_division, int zero_line_height) {
  return amperes_per_division * (zero_line_height - kZeroLineCentre) / kPixelsPerDivision;
}

// The lamp beside the dial is lit while the zero line is off centre.
constexpr bool OffsetLampLit(int zero_line_height) { return zero_line_height != kZeroLineCentre; }

}  // namespace panel
