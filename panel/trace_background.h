// The trace image's background, the bitmap resource "OSCILLO", decoded once
// per process, and the erasing of a
// trace drawn over it.
#pragma once

#include "widgets/bitmap.h"

namespace panel {

// [any thread] The decoded background; throws std::runtime_error when the
// library has no such bitmap (tried again at the next call).
const widgets::TBitmap& TraceBackground();

// [ui thread] Copies the background's column x, rows yFirst … yLast
// (clipped to both pictures), onto `picture`.
void RestoreBackground(widgets::TBitmap& picture, const widgets::TBitmap& background, int x, int yFirst,
                       int yLast);

}  // namespace panel
