// Caret positions of a one-line text field from the measured text widths.
#include "widgets/text_caret.h"

#include <algorithm>
#include <cstdlib>

#include "widgets/text_metrics.h"

namespace widgets {

std::vector<int> CharacterBoundaries(const std::u16string& text, const TFont& font) {
  std::vector<int> out(text.size() + 1, 0);
  // Each prefix measured whole, so that kerning and shaping between its
  // characters count as they do when the text is drawn.
  for (size_t i = 1; i <= text.size(); ++i) out[i] = MeasureText(text.substr(0, i), font).width;
  return out;
}

size_t NearestBoundary(std::span<const int> boundaries, int x) {
  if (boundaries.empty()) return 0;
  size_t best = 0;
  for (size_t i = 1; i < boundaries.size(); ++i) {
    const int d = std::abs(boundaries[i] - x), bestD = std::abs(boundaries[best] - x);
    if (d < bestD) best = i;
  }
  return best;
}

TRect CaretBar(std::span<const int> boundaries, size_t boundary, int textLeft, int textTop, int lineHeight) {
  const int offset = boundaries.empty() ? 0 : boundaries[std::min(boundary, boundaries.size() - 1)];
  return TRect{textLeft + offset, textTop, 1, lineHeight};
}

}  // namespace widgets
