// Text measuring for the controls: this system's backend behind a cache.
#include "widgets/text_metrics.h"

#include "widgets/draw/surface.h"
#include "text_extent_cache.h"

namespace widgets {

TextSize MeasureText(const std::u16string& text, const TFont& font) {
  if (auto known = TextExtents().Find(text, font)) return *known;
  const TextSize s = draw::MeasureLine(text, font);
  TextExtents().Add(text, font, s);
  return s;
}

int MissingGlyphCount(const std::u16string& text, const TFont& font) { return draw::CountMissingGlyphs(text, font); }

}  // namespace widgets
