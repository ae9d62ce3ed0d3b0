// PNG files: written with zlib (png_encoding.h), read through libpng.
#include "widgets/draw/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "draw/cairo/png_encoding.h"
#include "plat/file.h"

namespace widgets::draw {

namespace {
// Saves and loads whole bitmaps, with failures reported differently: WritePng throws, while
// ReadPng returns a default-constructed bitmap for a file it cannot decode. FileCloser closes the
// writer's handle on every exit, including a throw. Pixels are 32-bit words in memory both ways,
// though the saved file carries no alpha.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

void WritePng(const std::string& path, const TBitmap& bitmap) {
  if (bitmap.Empty()) throw std::runtime_error("cannot save an empty picture to " + path);
  // Encoding comes before opening, so a failure in it leaves an existing file as it was.
  const std::vector<uint8_t> bytes = EncodePng(bitmap.Pixels().data(), static_cast<size_t>(bitmap.Width()),
                                               static_cast<size_t>(bitmap.Height()));
  std::unique_ptr<std::FILE, FileCloser> file(plat::OpenForRewriting(path));
  if (!file) throw std::runtime_error("cannot open " + path + " for writing");
  // FileCloser ignores the result of fclose, so the flush is what reports a late write error.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write PNG " + path);
}

TBitmap ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, because that call fills in the file's own format.
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on little-endian machines
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  TBitmap b;
  b.Assign(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
  return b;
}

}  // namespace widgets::draw
