// The Cairo backend: the software shapes on the picture's own pixels, and
// text through Pango on a Cairo image surface over the same pixels.
#include <cairo.h>

#include <stdexcept>

#include "draw/cairo/pango_layout.h"
#include "draw/raster_surface.h"

namespace widgets::draw {

namespace {

// The pixels, made before the surface that draws on them.
struct PixelStore {
  PixelStore(int width, int height) : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u) {}
  std::vector<uint32_t> pixels;
};

class CairoSurface final : private PixelStore, public RasterSurface {
 public:
  CairoSurface(int width, int height)
      : PixelStore(width, height),
        RasterSurface(pixels.data(), width, height),
        surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                     CAIRO_FORMAT_ARGB32, width, height, width * 4)),
        cr_(cairo_create(surface_)) {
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
    RasterSurface::SetClip(x, y, w, h);
    const PixelRect& clip = Clip();
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    cairo_clip(cr_);
  }

  void Text(int x, int y, const std::u16string& text, const TFont& font, TColor c) override {
    if (text.empty()) return;
    // The software shapes drew on the pixels behind Cairo's back, and draw
    // on them again after the text.
    cairo_surface_mark_dirty(surface_);
    PangoLayout* layout = MakeLayout(cr_, text, font);
    cairo_set_source_rgb(cr_, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_surface_flush(surface_);
  }

  std::vector<uint32_t> TakePixels() override {
    cairo_surface_flush(surface_);
    return std::move(pixels);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace

std::unique_ptr<Surface> CreateSurface(int width, int height) { return std::make_unique<CairoSurface>(width, height); }

}  // namespace widgets::draw
