// Copying a bitmap's pixels into a surface's pixel buffer inside a clip
// rectangle: the one pixel operation every backend shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "widgets/bitmap.h"

namespace widgets::draw {

// A rectangle of surface pixels, right and bottom edges excluded.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Copies at most w x h pixels of `bitmap` to (x, y) of the buffer (`stride`
// pixels from one row to the next), only where they fall inside `clip`
// (which lies inside the buffer), made opaque.
void CopyBitmap(uint32_t* pixels, ptrdiff_t stride, const PixelRect& clip, int x, int y,
                const TBitmap& bitmap, int w, int h);

}  // namespace widgets::draw
