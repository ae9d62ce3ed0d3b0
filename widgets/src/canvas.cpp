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
  if (first <= last) {
    // The minor coordinate's share round(i * |minor| / n), halves up, kept
    // as a quotient and remainder of (2 i |minor| + n) / 2n and stepped by
    // one addition per pixel.
    const int64_t major = s.xMajor ? s.dx : s.dy, minor = s.xMajor ? s.dy : s.dx;
    const int64_t m2 = 2 * std::llabs(minor), n2 = 2 * s.n;
    const __int128 num = static_cast<__int128>(first) * m2 + s.n;
    int64_t share = static_cast<int64_t>(num / n2), rem = static_cast<int64_t>(num % n2);
    const int64_t majorStep = major >= 0 ? 1 : -1, minorStep = minor >= 0 ? 1 : -1;
    int64_t majorPos = (s.xMajor ? s.x0 : s.y0) + majorStep * first;
    const int64_t minorStart = s.xMajor ? s.y0 : s.x0;
    for (int64_t i = first; i <= last; ++i) {
      const int64_t minorPos = minorStart + minorStep * share;
      const int64_t px = s.xMajor ? majorPos : minorPos, py = s.xMajor ? minorPos : majorPos;
      if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX) {
        target_->SetPixel(static_cast<int>(px), static_cast<int>(py), pen_.Color);
      }
      majorPos += majorStep;
      rem += m2;
      if (rem >= n2) {
        ++share;
        rem -= n2;
      }
    }
  }
  penPos_ = {x, y};
}

}  // namespace widgets
