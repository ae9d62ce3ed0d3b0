// PNG files through libpng.
#include "draw/png_file.h"

#include <png.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "plat/file.h"

namespace widgets::draw {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

[[noreturn]] void PngError(png_structp png, png_const_charp msg) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = msg;
  png_longjmp(png, 1);
}
}  // namespace

void WritePng(const std::string& path, const TBitmap& bitmap) {
  if (bitmap.Empty()) throw std::runtime_error("cannot save an empty picture to " + path);
  std::unique_ptr<std::FILE, FileCloser> file(plat::OpenForRewriting(path));
  if (!file) throw std::runtime_error("cannot open " + path + " for writing");

  // libpng reads the rows straight from the picture's 0x00RRGGBB words
  // (bytes B, G, R, unused on this little-endian machine): it drops the
  // fourth byte and swaps blue and red on its own copy of each row, so no
  // RGB copy of the picture is made. The row pointers are prepared before
  // libpng runs, so that nothing with a destructor lives across its error
  // jump.
  static_assert(std::endian::native == std::endian::little, "pixels are read as B, G, R bytes");
  const auto w = static_cast<size_t>(bitmap.Width());
  const auto h = static_cast<size_t>(bitmap.Height());
  auto* pixels = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(bitmap.Pixels().data()));
  std::vector<png_bytep> rows(h);
  for (size_t y = 0; y < h; ++y) rows[y] = pixels + y * w * 4;

  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, nullptr);
  if (!png) throw std::runtime_error("libpng could not start");
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    // The pictures are small and flat-coloured: the fastest deflate level
    // on unfiltered rows keeps them compact (long runs of one colour) at a
    // fifth of the default's cost, which tries every filter on every row.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) throw std::runtime_error("cannot write PNG " + path + ": " + error);
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write PNG " + path);
}

TBitmap ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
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
