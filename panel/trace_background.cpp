/*
 * Supplies the picture that lies behind the trace and copies parts of single columns of it back,
 * which wipes what was drawn there.
 */
#include "panel/trace_background.h"

#include <algorithm>
#include <cstdint>

#include "plat/module.h"

namespace panel {
namespace {

constexpr const char* kBackgroundBitmap = "OSCILLO";

}  // namespace

const widgets::TBitmap& TraceBackground() {
  // Decoded on the first call only; later calls return the same bitmap.
  static const widgets::TBitmap decoded = [] {
    widgets::TBitmap b;
    b.LoadFromResourceName(PLAT_THIS_MODULE(), kBackgroundBitmap);
    return b;
  }();
  return decoded;
}

void RestoreBackground(widgets::TBitmap& picture, const widgets::TBitmap& background, int x, int yFirst,
                       int yLast) {
  if (x < 0 || x >= picture.Width() || x >= background.Width()) return;
  // The rows are cut to the smaller bitmap: with both 160 high, -3 to 500 becomes 0 to 159.
  const int last = std::min({yLast, picture.Height() - 1, background.Height() - 1});
  const int w = background.Width();
  const auto& bg = background.Pixels();
  for (int y = std::max(yFirst, 0); y <= last; ++y) {
    // Pixels are stored row by row, hence y × width + x.
    picture.SetPixel(x, y, bg[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
  }
}

}  // namespace panel
