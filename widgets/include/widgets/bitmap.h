// TBitmap: a plain 32-bit pixel buffer, row by row from the top, each pixel
// 0xFFRRGGBB (opaque). These pixels are exactly what is shown and saved.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "plat/types.h"
#include "widgets/types.h"

namespace widgets {

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill = clBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Colour at (x, y); throws std::out_of_range outside the bitmap.
  TColor Pixel(int x, int y) const;
  // Sets (x, y); outside the bitmap nothing happens (drawing is clipped).
  void SetPixel(int x, int y, TColor c);

  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // Replaces the picture. `pixels` holds width * height values 0x??RRGGBB
  // (the top byte is ignored); throws std::invalid_argument otherwise.
  void Assign(int width, int height, std::vector<uint32_t> pixels);

  // Loads the bitmap resource `name` of `module` (through the platform's
  // bitmap loader). Throws std::runtime_error when the module has no such
  // bitmap; the picture is unchanged then.
  void LoadFromResourceName(plat::ModuleHandle module, std::string_view name);

  bool operator==(const TBitmap&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace widgets
