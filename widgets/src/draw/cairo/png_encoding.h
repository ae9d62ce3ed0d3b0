// The bytes of a PNG file of a picture: 8-bit RGB, unfiltered rows, the
// image data deflated in bands side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace widgets::draw {

// The raw deflate stream of rows [y0, y1) of a width-pixel picture of
// 0x00RRGGBB words, each row a filter byte (none) and its RGB bytes, and
// their Adler-32 sum. A band that is not the last ends on a byte boundary
// without ending the stream, so that bands joined in order are one stream.
// [any thread]
std::vector<uint8_t> DeflateBand(const uint32_t* pixels, size_t width, size_t y0, size_t y1, bool last,
                                 unsigned long& adler);

// The whole file. Bands of rows are deflated on threads of their own when
// the picture is large enough for that to pay; the stream is the same
// whatever the number of threads.
// [any thread]
std::vector<uint8_t> EncodePng(const uint32_t* pixels, size_t width, size_t height);

}  // namespace widgets::draw
