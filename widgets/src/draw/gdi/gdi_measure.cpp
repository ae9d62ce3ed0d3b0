// Measuring text with GDI on a memory device context.
#include "draw/gdi/win_api.h"

#include "draw/gdi/gdi_fonts.h"
#include "widgets/draw/surface.h"

namespace widgets::draw {

namespace {

// Runs `use` on a memory device context with the font chosen for the text.
template <class Use>
auto WithChosenFont(const std::u16string& text, const TFont& font, Use use) {
  HDC dc = CreateCompatibleDC(nullptr);
  const gdi::FontChoice choice = gdi::ChooseFont(dc, text, font);
  const auto result = use(dc, choice);
  DeleteDC(dc);
  return result;
}

}  // namespace

TextSize MeasureLine(const std::u16string& text, const TFont& font) {
  return WithChosenFont(text, font, [&text](HDC dc, const gdi::FontChoice&) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE size{0, 0};
    if (!text.empty()) GetTextExtentPoint32W(dc, gdi::Wide(text), static_cast<int>(text.size()), &size);
    return TextSize{static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)};
  });
}

int CountMissingGlyphs(const std::u16string& text, const TFont& font) {
  return WithChosenFont(text, font, [](HDC, const gdi::FontChoice& choice) { return choice.missing; });
}

// GDI opens a font quickly enough on the first text: nothing to prepare.
void PrepareText(std::vector<TFont>, std::vector<TextLine>, KeepExtent) {}

}  // namespace widgets::draw
