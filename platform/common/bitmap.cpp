// Decoding of uncompressed BMP files (1, 4, 8 and 24 bits per pixel).
#include <cstring>
#include <limits>

#include "plat/bitmap.h"
#include "plat/resource.h"

namespace plat {
namespace {

constexpr size_t kFileHeaderSize = 14;     // "BM", size, reserved, pixel offset
constexpr size_t kCoreHeaderSize = 12;     // BITMAPCOREHEADER-sized info header
constexpr size_t kInfoHeaderMinSize = 40;  // the common info header
constexpr int32_t kMaxSide = 16384;        // larger pictures are refused
constexpr uint32_t kCompressionNone = 0;

// Little-endian reads, checked against the buffer.
struct Reader {
  std::span<const uint8_t> bytes;
  bool ok = true;
  uint32_t U32(size_t at) {
    // Subtracting after the first test avoids the wrap that at + 4 could cause. A failed read
    // yields 0 and leaves ok false for good, so a caller may do several reads and test once.
    if (at > bytes.size() || bytes.size() - at < 4) return ok = false, 0;
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  }
  uint16_t U16(size_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) return ok = false, 0;
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
  }
  int32_t I32(size_t at) {
    uint32_t v = U32(at);
    int32_t out;
    // Copies the bit pattern, so a stored 0xFFFFFFFF reads as -1.
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
};

// The fields of the headers that decoding needs.
struct Layout {
  int32_t width = 0;
  int32_t height = 0;  // absolute value
  bool topDown = false;
  int bpp = 0;
  size_t pixelOffset = 0;
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;  // 3 in the old core header
  size_t paletteCount = 0;
};

bool ReadLayout(Reader& r, Layout& out) {
  // The smallest accepted file is 26 bytes, which also allows the two signature bytes to be
  // indexed directly.
  if (r.bytes.size() < kFileHeaderSize + kCoreHeaderSize) return false;
  if (r.bytes[0] != 'B' || r.bytes[1] != 'M') return false;
  out.pixelOffset = r.U32(10);
  const uint32_t infoSize = r.U32(14);
  if (!r.ok) return false;
  uint32_t compression = kCompressionNone;
  uint32_t colorsUsed = 0;
  // This header has unsigned 16-bit sides and neither a compression nor a colour count field, so
  // the defaults above stand and the rows are bottom-up.
  if (infoSize == kCoreHeaderSize) {
    out.width = r.U16(18);
    out.height = r.U16(20);
    if (r.U16(22) != 1) return false;
    out.bpp = r.U16(24);
    out.paletteEntrySize = 3;
  } else if (infoSize >= kInfoHeaderMinSize) {
    out.width = r.I32(18);
    const int32_t h = r.I32(22);
    if (r.U16(26) != 1) return false;
    out.bpp = r.U16(28);
    compression = r.U32(30);
    colorsUsed = r.U32(46);
    // The smallest 32-bit integer has no positive counterpart, so negating it below would
    // overflow.
    if (h == std::numeric_limits<int32_t>::min()) return false;
    out.topDown = h < 0;
    out.height = h < 0 ? -h : h;
  } else {
    return false;
  }
  // One test covers the reads of either branch: a header cut short has produced zeros and is
  // refused here.
  if (!r.ok || compression != kCompressionNone) return false;
  if (out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide) return false;
  if (out.bpp != 1 && out.bpp != 4 && out.bpp != 8 && out.bpp != 24) return false;
  out.paletteOffset = kFileHeaderSize + infoSize;
  if (out.bpp <= 8) {
    const size_t full = size_t{1} << out.bpp;
    // A stored count of 0 means a full palette, for example 16 entries at 4 bits per pixel. A
    // larger count than the pixel bits can address is refused, which also bounds the palette
    // allocation.
    out.paletteCount = colorsUsed == 0 ? full : colorsUsed;
    if (out.paletteCount > full) return false;
  }
  return true;
}

// Bytes per stored row, padded to a multiple of four. A row of 5 pixels at 24 bits has 120 bits:
// (120 + 31) / 32 is 4, giving 16 bytes for 15 bytes of colour.
size_t RowStride(const Layout& l) {
  const size_t bits = static_cast<size_t>(l.width) * static_cast<size_t>(l.bpp);
  return ((bits + 31) / 32) * 4;
}

}  // namespace

std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> bytes) {
  try {
    Reader r{bytes};
    Layout l;
    if (!ReadLayout(r, l)) return std::nullopt;

    std::vector<uint32_t> palette;
    if (l.bpp <= 8) {
      const size_t paletteBytes = l.paletteCount * l.paletteEntrySize;
      // The whole palette must lie inside the file before the loop reads it through a raw pointer.
      if (l.paletteOffset > bytes.size() || bytes.size() - l.paletteOffset < paletteBytes) return std::nullopt;
      // Pixels may start later than the end of the palette, but must not overlap it.
      if (l.pixelOffset < l.paletteOffset + paletteBytes) return std::nullopt;
      palette.resize(l.paletteCount);
      for (size_t i = 0; i < l.paletteCount; ++i) {
        const uint8_t* p = bytes.data() + l.paletteOffset + i * l.paletteEntrySize;  // B, G, R
        palette[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
      }
    } else if (l.pixelOffset < l.paletteOffset) {
      return std::nullopt;
    }

    const size_t stride = RowStride(l);
    const size_t rows = static_cast<size_t>(l.height);
    // Dividing the remaining bytes by the stride avoids a product that could overflow. The stride
    // is at least 4 because width and depth are positive. The padding of the last row must be
    // present too.
    if (l.pixelOffset > bytes.size() || (bytes.size() - l.pixelOffset) / stride < rows) return std::nullopt;

    Bitmap out;
    out.width = l.width;
    out.height = l.height;
    out.bitsPerPixel = l.bpp;
    out.pixels.resize(static_cast<size_t>(l.width) * rows);
    for (size_t y = 0; y < rows; ++y) {
      // The output is top-down. For a bottom-up file of 3 rows, output row 0 comes from file row
      // 2.
      const size_t fileRow = l.topDown ? y : rows - 1 - y;
      const uint8_t* row = bytes.data() + l.pixelOffset + fileRow * stride;
      uint32_t* dst = out.pixels.data() + y * static_cast<size_t>(l.width);
      for (size_t x = 0; x < static_cast<size_t>(l.width); ++x) {
        size_t index = 0;
        switch (l.bpp) {
          case 24:
            dst[x] = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
            // Continues the pixel loop, skipping the palette lookup that the indexed depths need.
            continue;
          case 8: index = row[x]; break;
          // The left pixel of each pair is in the high four bits.
          case 4: index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F; break;
          // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
          case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
        }
        // A palette may be shorter than the depth allows, so each index is tested. One bad index
        // refuses the whole picture.
        if (index >= palette.size()) return std::nullopt;  // index beyond the palette
        dst[x] = palette[index];
      }
    }
    return out;
  } catch (...) {
    // A failed allocation is reported like a malformed file.
    return std::nullopt;
  }
}

std::optional<Bitmap> LoadBitmap(ModuleHandle module, const std::string& name) {
  try {
    std::span<const uint8_t> bytes = FindResource(module, ResourceKind::Bitmap, name);
    // An empty resource counts as no bitmap.
    if (bytes.empty()) return std::nullopt;
    return DecodeBmp(bytes);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace plat
