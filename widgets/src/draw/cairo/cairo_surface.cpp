// The Cairo backend: a Cairo image surface over the picture's own pixels.
#include <cairo.h>

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "draw/cairo/pango_layout.h"
#include "draw/pixel_copy.h"
#include "draw/surface.h"

namespace widgets::draw {

namespace {

void SetColor(cairo_t* cr, TColor c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

class CairoSurface final : public Surface {
 public:
  CairoSurface(int width, int height)
      : Surface(width, height),
        pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u),
        surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                     CAIRO_FORMAT_ARGB32, width, height, width * 4)),
        cr_(cairo_create(surface_)),
        clip_{0, 0, width, height} {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      cairo_destroy(cr_);
      cairo_surface_destroy(surface_);
      throw std::runtime_error("cannot create a drawing surface");
    }
  }

  ~CairoSurface() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  void SetClip(int x, int y, int w, int h) override {
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, x, y, std::max(0, w), std::max(0, h));
    cairo_clip(cr_);
    const int x0 = std::clamp(x, 0, Width()), y0 = std::clamp(y, 0, Height());
    clip_ = {x0, y0, std::clamp(x + std::max(0, w), x0, Width()), std::clamp(y + std::max(0, h), y0, Height())};
  }

  void FillRect(int x, int y, int w, int h, TColor c) override {
    if (w <= 0 || h <= 0) return;
    SetColor(cr_, c);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  void FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) override {
    if (w <= 0 || h <= 0) return;
    cairo_pattern_t* grad = cairo_pattern_create_linear(x, 0, x + w, 0);
    auto stop = [grad](double at, TColor c) {
      cairo_pattern_add_color_stop_rgb(grad, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                       (c & 0xFF) / 255.0);
    };
    stop(0, left);
    stop(1, right);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, grad);
    cairo_fill(cr_);
    cairo_pattern_destroy(grad);
  }

  void FillEllipse(double cx, double cy, double rx, double ry, TColor c) override {
    if (rx <= 0 || ry <= 0) return;
    EllipsePath(cx, cy, rx, ry);
    SetColor(cr_, c);
    cairo_fill(cr_);
  }

  void StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) override {
    if (rx <= 0 || ry <= 0) return;
    EllipsePath(cx, cy, rx, ry);
    SetColor(cr_, c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
  }

  void FillPolygon(std::span<const PointF> pts, TColor c) override {
    if (pts.size() < 3) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_close_path(cr_);
    SetColor(cr_, c);
    cairo_fill(cr_);
  }

  void Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) override {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    SetColor(cr_, c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
  }

  void Text(int x, int y, const std::u16string& text, const TFont& font, TColor c) override {
    if (text.empty()) return;
    PangoLayout* layout = MakeLayout(cr_, text, font);
    SetColor(cr_, c);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
  }

  void Blit(int x, int y, const TBitmap& bitmap, int w, int h) override {
    cairo_surface_flush(surface_);
    CopyBitmap(pixels_.data(), Width(), clip_, x, y, bitmap, w, h);
    cairo_surface_mark_dirty(surface_);
  }

  std::vector<uint32_t> TakePixels() override {
    cairo_surface_flush(surface_);
    return std::move(pixels_);
  }

 private:
  // An ellipse as a unit circle under a scale; the stroke pen keeps the
  // unscaled transformation.
  void EllipsePath(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_);
  }

  std::vector<uint32_t> pixels_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PixelRect clip_;
};

}  // namespace

std::unique_ptr<Surface> CreateSurface(int width, int height) {
  return std::make_unique<CairoSurface>(width, height);
}

}  // namespace widgets::draw
