// Measuring text with Pango on a scratch surface.
#include <cairo.h>

#include "draw/cairo/pango_layout.h"
#include "widgets/draw/surface.h"

namespace widgets::draw {

namespace {

// Runs `use` on a layout of the text made for a 1 x 1 scratch surface.
template <class Use>
auto WithScratchLayout(const std::u16string& text, const TFont& font, Use use) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, text, font);
  const auto result = use(layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return result;
}

}  // namespace

TextSize MeasureLine(const std::u16string& text, const TFont& font) {
  return WithScratchLayout(text, font, [](PangoLayout* layout) {
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    return TextSize{w, h};
  });
}

int CountMissingGlyphs(const std::u16string& text, const TFont& font) {
  return WithScratchLayout(text, font,
                           [](PangoLayout* layout) { return pango_layout_get_unknown_glyphs_count(layout); });
}

}  // namespace widgets::draw
