// The message area drawn with Cairo's own text, on Linux. Not through the
// widget layer's drawing interface as on Windows: that lays text out with
// Pango, and the program's copy of the widget layer would use it on the
// window thread while the instrument library's copy prepares its fonts on a
// thread of its own, sharing the shaper's data between the two unlocked.
// Cairo's own text does not shape.
#include <cairo.h>

#include <algorithm>

#include "workbench/cli/utf.h"
#include "workbench/run/message_area_picture.h"

namespace wb {

void DrawMessageArea(const std::vector<std::u16string>& lines, int width, int height, std::vector<uint32_t>& pixels) {
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFu);
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, width, height, width * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double lineHeight = fe.height > 0 ? fe.height : 15;
  const size_t fit = static_cast<size_t>(std::max(1.0, (height - 8) / lineHeight));
  const size_t first = lines.size() > fit ? lines.size() - fit : 0;
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  double y = 4 + fe.ascent;
  for (size_t i = first; i < lines.size(); ++i, y += lineHeight) {
    const std::string text = ToUtf8(lines[i]);
    cairo_move_to(cr, 6, y);
    cairo_show_text(cr, text.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

}  // namespace wb
