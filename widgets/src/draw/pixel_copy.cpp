// Clipped copies of bitmaps into pixel buffers.
#include "draw/pixel_copy.h"

#include <algorithm>

namespace widgets::draw {

void CopyBitmap(uint32_t* pixels, ptrdiff_t stride, const PixelRect& clip, int x, int y,
                const TBitmap& bitmap, int w, int h) {
  const int cw = std::min(w, bitmap.Width()), ch = std::min(h, bitmap.Height());
  // The part of the picture that lands inside the clip.
  const int col0 = std::max(0, clip.x0 - x), col1 = std::min(cw, clip.x1 - x);
  const int row0 = std::max(0, clip.y0 - y), row1 = std::min(ch, clip.y1 - y);
  if (col0 >= col1 || row0 >= row1) return;
  const uint32_t* src = bitmap.Pixels().data();
  const auto bw = static_cast<ptrdiff_t>(bitmap.Width());
  for (int row = row0; row < row1; ++row) {
    uint32_t* dst = pixels + static_cast<ptrdiff_t>(y + row) * stride + x;
    const uint32_t* from = src + static_cast<ptrdiff_t>(row) * bw;
    for (int col = col0; col < col1; ++col) dst[col] = from[col] | 0xFF000000u;
  }
}

}  // namespace widgets::draw
