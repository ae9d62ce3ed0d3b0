// Pango layouts of one line of text, as the Cairo backend draws and
// measures them: 96 dots per inch, greyscale antialiasing, slight hinting
// with hinted metrics, fontconfig fallback per script.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "widgets/types.h"

namespace widgets::draw {

// A new layout of `text` in `font` for drawing on `cr` (release it with
// g_object_unref).
PangoLayout* MakeLayout(cairo_t* cr, const std::u16string& text, const TFont& font);

}  // namespace widgets::draw
