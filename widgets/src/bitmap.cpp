// TBitmap: the plain pixel buffer behind images and rendered forms.
#include "widgets/bitmap.h"

#include <stdexcept>
#include <string>

namespace widgets {

namespace {
// Set in the top byte of each stored pixel; Pixel masks it off again, so callers see plain
// 0xRRGGBB.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Widens both sides before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int
// holds. A zero side gives an empty buffer.
size_t CheckedArea(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("bitmap size is negative");
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}
}  // namespace

TBitmap::TBitmap(int width, int height, TColor fill)
    : width_(width), height_(height), pixels_(CheckedArea(width, height), kOpaque | (fill & kRgbMask)) {}

TColor TBitmap::Pixel(int x, int y) const {
  if (!Contains(x, y)) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside a " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " bitmap");
  }
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & kRgbMask;
}

void TBitmap::SetPixel(int x, int y, TColor c) {
  // Writes outside the bitmap are dropped, whereas Pixel throws; TCanvas::LineTo clips only the
  // major axis and leaves the other to this test.
  if (!Contains(x, y)) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = kOpaque | (c & kRgbMask);
}

void TBitmap::Assign(int width, int height, std::vector<uint32_t> pixels) {
  // Checked before any member changes, so a mismatch leaves the old picture intact.
  if (pixels.size() != CheckedArea(width, height)) {
    throw std::invalid_argument("bitmap pixel count does not match its size");
  }
  for (auto& p : pixels) p = kOpaque | (p & kRgbMask);
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
}

}  // namespace widgets
