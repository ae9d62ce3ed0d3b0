// Preparing the texts of a form before it is first drawn: its fonts and
// static texts measured into the extent cache and drawn once, where the
// backend gains by it on a thread of the host's.
#pragma once

#include <vector>

#include "widgets/draw/surface.h"
#include "widgets/types.h"

namespace widgets {

// [any thread] Prepares these fonts, then these lines (see PrepareText in
// widgets/draw/surface.h); the sizes measured go to the extent cache behind
// MeasureText. Only what is prepared before a thread first measures or
// draws text counts; later calls prepare nothing.
void PrepareFormText(std::vector<TFont> fonts, std::vector<draw::TextLine> lines);

}  // namespace widgets
