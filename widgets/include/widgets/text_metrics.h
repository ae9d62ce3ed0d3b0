// Measuring text as the controls draw it (Pango with fontconfig, 96 dots
// per inch).
#pragma once

#include <string>

#include "widgets/types.h"

namespace widgets {

struct TextSize {
  int width = 0;
  int height = 0;
};

// [any thread] Size in pixels of one line of text drawn with `font`.
TextSize MeasureText(const std::u16string& text, const TFont& font);
// [any thread] How many characters of `text` no installed font can show
// (drawn as boxes): 0 when every script of the text has a font.
int MissingGlyphCount(const std::u16string& text, const TFont& font);

// [any thread] Starts setting up text measuring and drawing on a thread of
// the host's (plat/background.h) while the caller goes on, so that the
// first text costs less; a library drawing forms calls it as soon as its
// host starts it. Changes no text's size or look.
void PrepareText();

}  // namespace widgets
