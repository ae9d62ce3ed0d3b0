// Fonts of the GDI backend: one GDI font per family, pixel size and style,
// kept for the life of the process, and the choice of the font that shows a
// whole text (the requested family, else the first of a list of system
// faces that has a glyph for every character: Arabic, Hebrew, Devanagari,
// CJK and the rest of the 13 languages of the library's strings).
#pragma once

#include "draw/gdi/win_api.h"

#include <string>

#include "widgets/types.h"

namespace widgets::draw::gdi {

struct FontChoice {
  HFONT font = nullptr;
  int missing = 0;  // characters of the text without a glyph in it
};

// [any thread] The font to draw `text` in `font` with, on `dc` (which it
// leaves with some font selected).
FontChoice ChooseFont(HDC dc, const std::u16string& text, const TFont& font);

// Whether the text's first letter with a direction reads right to left.
bool StartsRightToLeft(const std::u16string& text);

inline const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace widgets::draw::gdi
