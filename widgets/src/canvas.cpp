// Line drawing of TCanvas: Bresenham steps along the major axis, end point
// excluded, clipped to the bitmap.
#include "widgets/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace widgets {

namespace {
// A line as steps i = 0 … n-1 along its major axis; step i is at
// major0 + i*majorStep and minor0 + the rounded share of the minor distance
// (halves rounded away from the start point).
struct LineSteps {
  int64_t x0, y0, dx, dy, n;
  bool xMajor;
  TPoint At(int64_t i) const {
    if (n == 0) return {static_cast<int>(x0), static_cast<int>(y0)};
    const int64_t major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    const int64_t majorPos = (major >= 0 ? i : -i);
    const int64_t absMinor = std::llabs(minor);
    // round(i * |minor| / n), halves up. Both factors stay below 2^31 for
    // any line within 2^31 pixels; longer ones need 128 bits.
    constexpr int64_t kSmall = int64_t{1} << 31;
    const int64_t share =
        n < kSmall ? (2 * i * absMinor + n) / (2 * n)
                   : static_cast<int64_t>((static_cast<__int128>(2) * i * absMinor + n) / (2 * static_cast<__int128>(n)));
    const int64_t minorPos = minor >= 0 ? share : -share;
    if (xMajor) return {static_cast<int>(x0 + majorPos), static_cast<int>(y0 + minorPos)};
    return {static_cast<int>(x0 + minorPos), static_cast<int>(y0 + majorPos)};
  }
};

LineSteps MakeSteps(int x0, int y0, int x1, int y1) {
  LineSteps s{};
  s.x0 = x0;
  s.y0 = y0;
  s.dx = static_cast<int64_t>(x1) - x0;
  s.dy = static_cast<int64_t>(y1) - y0;
  s.xMajor = std::llabs(s.dx) >= std::llabs(s.dy);
  s.n = s.xMajor ? std::llabs(s.dx) : std::llabs(s.dy);
  return s;
}
}  // namespace

std::vector<TPoint> LinePoints(int x0, int y0, int x1, int y1) {
  const LineSteps s = MakeSteps(x0, y0, x1, y1);
  std::vector<TPoint> pts;
  pts.reserve(static_cast<size_t>(std::min<int64_t>(s.n, 1 << 20)));
  for (int64_t i = 0; i < s.n; ++i) pts.push_back(s.At(i));
  return pts;
}

void TCanvas::LineTo(int x, int y) {
  const LineSteps s = MakeSteps(penPos_.X, penPos_.Y, x, y);
  // Only the steps whose major coordinate lies inside the bitmap can set a
  // pixel; the major coordinate moves by one per step.
  const int64_t size = s.xMajor ? target_->Width() : target_->Height();
  const int64_t start = s.xMajor ? s.x0 : s.y0;
  const int64_t dir = (s.xMajor ? s.dx : s.dy) >= 0 ? 1 : -1;
  int64_t first = 0, last = s.n - 1;
  if (dir > 0) {
    first = std::max<int64_t>(first, -start);
    last = std::min<int64_t>(last, size - 1 - start);
  } else {
    first = std::max<int64_t>(first, start - (size - 1));
    last = std::min<int64_t>(last, start);
  }
  for (int64_t i = first; i <= last; ++i) {
    const TPoint p = s.At(i);
    target_->SetPixel(p.X, p.Y, pen_.Color);
  }
  penPos_ = {x, y};
}

}  // namespace widgets
