// The host's message area as a picture, for its window on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wb {

// [ui thread] `pixels` (width x height, 0x??RRGGBB, row by row) := the last
// lines that fit, dark on white, one text per line. Plain white when the
// system gives no drawing surface.
void DrawMessageArea(const std::vector<std::u16string>& lines, int width, int height, std::vector<uint32_t>& pixels);

}  // namespace wb
