// The GDI backend: a 32-bit top-down DIB section selected into a memory
// device context. Shapes are the software shapes drawn straight on the
// section's pixels (the same pixels as the Cairo backend's); text is the
// system's text output on the same pixels.
#include "draw/gdi/win_api.h"

#include <stdexcept>

#include "draw/gdi/gdi_fonts.h"
#include "draw/raster_surface.h"

namespace widgets::draw {

namespace {

// The device context and the section, made before the surface that draws on
// the section's pixels.
struct DibSection {
  DibSection(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    if (dc != nullptr) bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr || pixels == nullptr) {
      if (bitmap != nullptr) DeleteObject(bitmap);
      if (dc != nullptr) DeleteDC(dc);
      throw std::runtime_error("cannot create a drawing surface");
    }
    previous = SelectObject(dc, bitmap);
    bits = static_cast<uint32_t*>(pixels);
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) bits[i] = 0xFF000000u;
  }
  ~DibSection() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* bits = nullptr;
};

class DibSurface final : private DibSection, public RasterSurface {
 public:
  DibSurface(int width, int height) : DibSection(width, height), RasterSurface(bits, width, height) {
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  }

  void Text(int x, int y, const std::u16string& text, const TFont& font, TColor c) override {
    if (text.empty()) return;
    const PixelRect& clip = Clip();
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    gdi::ChooseFont(dc, text, font);  // selected into dc
    SetTextColor(dc, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    RECT r{clip.x0, clip.y0, clip.x1, clip.y1};
    UINT options = ETO_CLIPPED;
    if (gdi::StartsRightToLeft(text)) options |= ETO_RTLREADING;
    ExtTextOutW(dc, x, y, options, &r, gdi::Wide(text), static_cast<UINT>(text.size()), nullptr);
    // The software shapes drawn next must see the text's pixels.
    GdiFlush();
  }

  std::vector<uint32_t> TakePixels() override {
    GdiFlush();
    const size_t n = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
    std::vector<uint32_t> out(n);
    // The system's text output leaves the top byte of the pixels it sets 0.
    for (size_t i = 0; i < n; ++i) out[i] = bits[i] | 0xFF000000u;
    return out;
  }
};

}  // namespace

std::unique_ptr<Surface> CreateSurface(int width, int height) { return std::make_unique<DibSurface>(width, height); }

}  // namespace widgets::draw
