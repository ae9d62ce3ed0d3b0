// Writing a TBitmap as an 8-bit RGB PNG file (libpng).
#pragma once

#include <string>

#include "widgets/bitmap.h"

namespace widgets {

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const TBitmap& bitmap);

}  // namespace widgets
