// PNG files of pictures: 8-bit RGB, written and read by this system's
// backend (libpng beside Cairo, the system's image codecs beside GDI).
#pragma once

#include <string>

#include "widgets/bitmap.h"

namespace widgets::draw {

// Throws std::runtime_error when the picture is empty or the file cannot be
// written.
void WritePng(const std::string& path, const TBitmap& bitmap);
// The picture of a PNG file (any colour type; alpha is dropped); an empty
// bitmap when the file cannot be read.
TBitmap ReadPng(const std::string& path);

}  // namespace widgets::draw
