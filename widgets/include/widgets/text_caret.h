// Where the caret of a one-line text field stands: the character boundaries
// of the text in pixels, the boundary nearest to a mouse position, and the
// bar drawn at a boundary.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "widgets/types.h"

namespace widgets {

// [any thread] The pixel offset of every character boundary of `text` drawn
// with `font`: entry i is the width of the first i characters as the
// drawing backend measures it (entry 0 is 0; size() is text.size() + 1).
std::vector<int> CharacterBoundaries(const std::u16string& text, const TFont& font);

// The boundary (0 … boundaries.size() - 1) nearest to `x`, in the pixels of
// the boundaries; a position halfway between two goes to the left one, one
// before the text to 0, one past it to the last.
size_t NearestBoundary(std::span<const int> boundaries, int x);

// The caret at `boundary` of a text whose line box starts at (textLeft,
// textTop) and is `lineHeight` high: a bar one pixel wide just left of the
// character that follows the boundary, as high as the line.
TRect CaretBar(std::span<const int> boundaries, size_t boundary, int textLeft, int textTop, int lineHeight);

}  // namespace widgets
