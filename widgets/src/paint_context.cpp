// Cairo drawing and Pango text for the controls.
#include "paint_context.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

#include "widgets/text.h"
#include "leak_suppressions.h"

namespace widgets {

namespace {

void SetColor(cairo_t* cr, TColor c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// The family Pango asks fontconfig for. The forms' window font stands for
// the system's sans-serif face; fontconfig supplies a face per script
// (Arabic, Hebrew, Devanagari, CJK) when the first has no glyph.
std::string FamilyFor(const std::string& name) {
  if (name.empty() || name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "Tahoma" ||
      name == "Arial") {
    return "Noto Sans,DejaVu Sans,sans-serif";
  }
  return name + ",sans-serif";
}

PangoLayout* MakeLayout(cairo_t* cr, const std::u16string& text, const TFont& font) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* ctx = pango_layout_get_context(layout);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(ctx, opts);
  cairo_font_options_destroy(opts);
  pango_cairo_context_set_resolution(ctx, 96.0);
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_new();
  const std::string family = FamilyFor(font.Name);
  pango_font_description_set_family(desc, family.c_str());
  pango_font_description_set_absolute_size(desc, font.PixelHeight() * PANGO_SCALE);
  pango_font_description_set_weight(desc, (font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, (font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  if (font.Style & (fsUnderline | fsStrikeOut)) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.Style & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Style & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_auto_dir(layout, TRUE);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  const std::string utf8 = ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace

TextSize MeasureText(const std::u16string& text, const TFont& font) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, text, font);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return {w, h};
}

int MissingGlyphCount(const std::u16string& text, const TFont& font) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, text, font);
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return missing;
}

PaintContext::PaintContext(cairo_surface_t* surface, int clientTop)
    : surface_(surface), cr_(cairo_create(surface)), clientTop_(clientTop) {
  stack_.push_back({0, clientTop, 0, 0, cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface)});
}

PaintContext::~PaintContext() { cairo_destroy(cr_); }

void PaintContext::ApplyClip() {
  const Frame_& f = stack_.back();
  cairo_reset_clip(cr_);
  cairo_rectangle(cr_, f.cx, f.cy, std::max(0, f.cw), std::max(0, f.ch));
  cairo_clip(cr_);
}

void PaintContext::Enter(int originX, int originY, int width, int height) {
  const int ox = originX, oy = originY + clientTop_;
  const Frame_& outer = stack_.back();
  const int x0 = std::max(ox, outer.cx), y0 = std::max(oy, outer.cy);
  const int x1 = std::min(ox + width, outer.cx + outer.cw), y1 = std::min(oy + height, outer.cy + outer.ch);
  stack_.push_back({ox, oy, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void PaintContext::Leave() {
  if (stack_.size() > 1) stack_.pop_back();
  ApplyClip();
}

void PaintContext::PushClip(int x, int y, int w, int h) {
  const Frame_ cur = stack_.back();
  const int ax = cur.ox + x, ay = cur.oy + y;
  const int x0 = std::max(ax, cur.cx), y0 = std::max(ay, cur.cy);
  const int x1 = std::min(ax + w, cur.cx + cur.cw), y1 = std::min(ay + h, cur.cy + cur.ch);
  stack_.push_back({cur.ox, cur.oy, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void PaintContext::PopClip() { Leave(); }

void PaintContext::FillRect(int x, int y, int w, int h, TColor c) {
  if (w <= 0 || h <= 0) return;
  const Frame_& f = stack_.back();
  SetColor(cr_, c);
  cairo_rectangle(cr_, f.ox + x, f.oy + y, w, h);
  cairo_fill(cr_);
}

void PaintContext::Frame(int x, int y, int w, int h, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width && w - 2 * i > 0 && h - 2 * i > 0; ++i) {
    const int xi = x + i, yi = y + i, wi = w - 2 * i, hi = h - 2 * i;
    FillRect(xi, yi, wi, 1, topLeft);
    FillRect(xi, yi, 1, hi, topLeft);
    FillRect(xi, yi + hi - 1, wi, 1, bottomRight);
    FillRect(xi + wi - 1, yi, 1, hi, bottomRight);
  }
}

void PaintContext::Bevel(int x, int y, int w, int h, bool raised, int width) {
  if (raised) {
    Frame(x, y, w, h, kHighlight, kDarkShadow, 1);
    if (width > 1) Frame(x + 1, y + 1, w - 2, h - 2, kLight, kShadow, width - 1);
  } else {
    Frame(x, y, w, h, kShadow, kHighlight, 1);
    if (width > 1) Frame(x + 1, y + 1, w - 2, h - 2, kDarkShadow, kLight, width - 1);
  }
}

void PaintContext::FillEllipse(double cx, double cy, double rx, double ry, TColor c) {
  if (rx <= 0 || ry <= 0) return;
  const Frame_& f = stack_.back();
  cairo_save(cr_);
  cairo_translate(cr_, f.ox + cx, f.oy + cy);
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr_);
  SetColor(cr_, c);
  cairo_fill(cr_);
}

void PaintContext::StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) {
  if (rx <= 0 || ry <= 0) return;
  const Frame_& f = stack_.back();
  cairo_save(cr_);
  cairo_translate(cr_, f.ox + cx, f.oy + cy);
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr_);
  SetColor(cr_, c);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void PaintContext::FillPolygon(const std::vector<std::pair<double, double>>& pts, TColor c) {
  if (pts.size() < 3) return;
  const Frame_& f = stack_.back();
  cairo_move_to(cr_, f.ox + pts[0].first, f.oy + pts[0].second);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, f.ox + pts[i].first, f.oy + pts[i].second);
  cairo_close_path(cr_);
  SetColor(cr_, c);
  cairo_fill(cr_);
}

void PaintContext::Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) {
  const Frame_& f = stack_.back();
  cairo_move_to(cr_, f.ox + x0, f.oy + y0);
  cairo_line_to(cr_, f.ox + x1, f.oy + y1);
  SetColor(cr_, c);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void PaintContext::Text(int x, int y, const std::u16string& text, const TFont& font, TColor color,
                        int boxWidth, int boxHeight, TextAlign align) {
  if (text.empty()) return;
  const Frame_& f = stack_.back();
  PangoLayout* layout = MakeLayout(cr_, text, font);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  int tx = x;
  if (boxWidth >= 0) {
    if (align == TextAlign::Center) tx = x + (boxWidth - w) / 2;
    else if (align == TextAlign::Right) tx = x + boxWidth - w;
  }
  const int ty = boxHeight > 0 ? y + (boxHeight - h) / 2 : y;
  SetColor(cr_, color);
  cairo_move_to(cr_, f.ox + tx, f.oy + ty);
  pango_cairo_show_layout(cr_, layout);
  g_object_unref(layout);
}

void PaintContext::Blit(int x, int y, const TBitmap& bitmap, int w, int h) {
  const Frame_& f = stack_.back();
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const int cw = std::min(w, bitmap.Width()), ch = std::min(h, bitmap.Height());
  const auto& src = bitmap.Pixels();
  for (int row = 0; row < ch; ++row) {
    const int sy = f.oy + y + row;
    if (sy < f.cy || sy >= f.cy + f.ch) continue;
    auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(sy) * stride);
    for (int col = 0; col < cw; ++col) {
      const int sx = f.ox + x + col;
      if (sx < f.cx || sx >= f.cx + f.cw) continue;
      dst[sx] = src[static_cast<size_t>(row) * static_cast<size_t>(bitmap.Width()) + static_cast<size_t>(col)] |
                0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

}  // namespace widgets

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, and cairo's and Pango's font caches built on it, keep blocks
// that the leak checker cannot trace back to a root once fallback fonts have
// been resolved; they live as long as the process and are not ours to free.
// Programs linking this library with AddressSanitizer get this suppression
// by default. The definition is weak: widgets_leak_suppressions (for
// programs that load a module using this library) defines the same.
extern "C" __attribute__((visibility("default"), used, weak)) const char* __lsan_default_suppressions() {
  return WIDGETS_LEAK_SUPPRESSIONS;
}
#endif
