// Bitmaps: decoding of uncompressed BMP files and loading bitmap resources.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

// A decoded picture in 32-bit pixels.
struct Bitmap {
  int width = 0;                 // pixels per row
  int height = 0;                // number of rows
  int bitsPerPixel = 0;          // bit depth of the source file (1, 4, 8 or 24)
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row, top row first
  // Pixel at column x, row y counted from the top; 0 outside the picture.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// [any thread] Decodes a BMP file held in memory: 1, 4, 8 and 24 bits per
// pixel, uncompressed, bottom-up or top-down rows. Every size and offset is
// checked against the buffer; anything malformed, truncated, compressed or
// larger than 16384 x 16384 gives nullopt.
PLAT_API std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> bytes);

// [any thread] Decodes the module's bitmap resource `name`; nullopt when it is
// absent or malformed.
PLAT_API std::optional<Bitmap> LoadBitmap(ModuleHandle module, const std::string& name);

}  // namespace plat
