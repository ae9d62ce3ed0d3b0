// Text preparation: the backend's, with the sizes it measures kept in the
// extent cache.
#include "text_preparation.h"

#include <utility>

#include "text_extent_cache.h"
#include "widgets/text_metrics.h"

namespace widgets {

void PrepareText() { draw::PrepareText({}, {}, {}); }

void PrepareFormText(std::vector<TFont> fonts, std::vector<draw::TextLine> lines) {
  // [preparing thread] The same size MeasureText would find.
  auto keep = [](const draw::TextLine& line, TextSize size) { TextExtents().Add(line.text, line.font, size); };
  draw::PrepareText(std::move(fonts), std::move(lines), keep);
}

}  // namespace widgets
