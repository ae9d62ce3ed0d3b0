// PNG encoding with zlib: bands of rows deflated independently and joined.
#include "draw/cairo/png_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace widgets::draw {

namespace {

// Rows per band: the bands are deflated side by side, and a band starts
// without the window of the one before (a little less compression).
constexpr size_t kBandRows = 64;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32_z(0L, out.data() + start, out.size() - start);
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> DeflateBand(const uint32_t* pixels, size_t width, size_t y0, size_t y1, bool last,
                                 unsigned long& adler) {
  std::vector<uint8_t> rows((y1 - y0) * (1 + 3 * width));
  uint8_t* p = rows.data();
  for (size_t y = y0; y < y1; ++y) {
    *p++ = 0;  // filter: none
    for (const uint32_t* px = pixels + y * width; px != pixels + (y + 1) * width; ++px) {
      *p++ = static_cast<uint8_t>(*px >> 16);
      *p++ = static_cast<uint8_t>(*px >> 8);
      *p++ = static_cast<uint8_t>(*px);
    }
  }
  adler = adler32_z(1L, rows.data(), rows.size());

  // The pictures are flat-coloured: the fastest level keeps them compact.
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib could not start");
  // Room for the worst case, left untouched beyond what deflate writes (a
  // flat picture needs a small part of it).
  const size_t room = deflateBound(&z, rows.size()) + 16;
  const std::unique_ptr<uint8_t[]> out(new uint8_t[room]);
  z.next_in = rows.data();
  z.avail_in = static_cast<uInt>(rows.size());
  z.next_out = out.get();
  z.avail_out = static_cast<uInt>(room);
  const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
  const size_t written = z.total_out;
  deflateEnd(&z);
  if (!ok) throw std::runtime_error("zlib could not deflate the picture");
  return std::vector<uint8_t>(out.get(), out.get() + written);
}

std::vector<uint8_t> EncodePng(const uint32_t* pixels, size_t width, size_t height) {
  const size_t bands = std::max<size_t>(1, (height + kBandRows - 1) / kBandRows);
  std::vector<std::vector<uint8_t>> deflated(bands);
  std::vector<unsigned long> adlers(bands);
  std::vector<std::exception_ptr> errors(bands);
  auto deflateBand = [&](size_t b) {
    try {
      const size_t y0 = b * kBandRows, y1 = std::min(height, y0 + kBandRows);
      deflated[b] = DeflateBand(pixels, width, y0, y1, b + 1 == bands, adlers[b]);
    } catch (...) {
      errors[b] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  for (size_t b = 1; b < bands; ++b) {
    try {
      helpers.emplace_back(deflateBand, b);
    } catch (const std::system_error&) {
      deflateBand(b);  // no thread: this one deflates it
    }
  }
  deflateBand(0);
  for (std::thread& t : helpers) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);

  std::vector<uint8_t> idat = {0x78, 0x01};  // zlib header: deflate, 32K window, fastest
  uLong adler = adlers[0];
  for (size_t b = 0; b < bands; ++b) {
    idat.insert(idat.end(), deflated[b].begin(), deflated[b].end());
    if (b > 0) {
      const size_t y0 = b * kBandRows, y1 = std::min(height, y0 + kBandRows);
      adler = adler32_combine(adler, adlers[b], static_cast<z_off_t>((y1 - y0) * (1 + 3 * width)));
    }
  }
  Put32(idat, static_cast<uint32_t>(adler));

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter method, no interlace
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", idat.data(), idat.size());
  PutChunk(file, "IEND", nullptr, 0);
  return file;
}

}  // namespace widgets::draw
