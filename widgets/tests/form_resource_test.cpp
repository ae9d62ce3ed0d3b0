// Forms and pictures loaded from a module's resources through the platform.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plat/module.h"
#include "plat/resource.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

// A 3 x 2 pixel, 24-bit bottom-up BMP file.
std::vector<uint8_t> SmallBmp() {
  const uint32_t rowBytes = 12;  // 3 * 3 bytes, padded to 4
  const uint32_t dataSize = rowBytes * 2;
  // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling also sets
  // the fields not written below, such as compression, and the row padding.
  std::vector<uint8_t> f(54 + dataSize, 0);
  // Copied bytewise because offsets such as 2 and 10 are not aligned for a 32-bit store.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 3);
  // A positive height means the rows are stored bottom-up, so the row at offset 54 becomes y = 1.
  put32(22, 2);
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  // Bottom row first, pixels as blue, green, red.
  const uint8_t bottom[] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00};  // red, green, blue
  const uint8_t top[] = {0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00};     // white, grey, black
  std::memcpy(&f[54], bottom, 9);
  std::memcpy(&f[54 + rowBytes], top, 9);
  return f;
}

const char kFormText[] = R"(form Res
  ClientSize = 20 20
end
object Pic TImage
  Parent = Res
  Bounds = 2 3 3 2
  Picture = SMALL
end
)";

class FormResources : public testing::Test {
 protected:
  void SetUp() override {
    bmp_ = SmallBmp();
    // The length leaves out the literal's terminating zero, which is not part of the description.
    entries_[0] = {plat::ResourceKind::Form, "TRES", reinterpret_cast<const uint8_t*>(kFormText), sizeof kFormText - 1};
    // The entry points into bmp_'s own buffer, so bmp_ is filled first and must not be reallocated
    // while the table is registered.
    entries_[1] = {plat::ResourceKind::Bitmap, "SMALL", bmp_.data(), bmp_.size()};
    table_ = {entries_, 2, nullptr, 0};
    plat::RegisterResources(PLAT_THIS_MODULE(), &table_);
  }
  // Runs before the members are destroyed, so the table is withdrawn while its entries and pixels
  // still exist.
  void TearDown() override { plat::UnregisterResources(PLAT_THIS_MODULE(), &table_); }

  std::vector<uint8_t> bmp_;
  plat::ResourceEntry entries_[2];
  plat::ResourceTable table_;
};

TEST_F(FormResources, LoadsTheDescriptionAndRestoresThePictureExactly) {
  auto* form = new TForm(Application);
  form->LoadFromResource(PLAT_THIS_MODULE(), "TRES", {});
  auto& pic = form->Get<TImage>("Pic");
  ASSERT_EQ(pic.Picture().Width(), 3);
  ASSERT_EQ(pic.Picture().Height(), 2);
  // Indexed [y][x] from the top, so the file's second row comes first here.
  const TColor expected[2][3] = {{clWhite, clGray, clBlack}, {clRed, clLime, clBlue}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pic.Canvas()->Pixel(x, y), expected[y][x]) << x << "," << y;
  // A snapshot by value, taken before the drawing below changes the picture.
  const TBitmap loaded = pic.Picture();

  // Yellow is none of the picture's six colours, so a pixel the line touches must differ.
  pic.Canvas()->Pen().Color = clYellow;
  pic.Canvas()->MoveTo(0, 0);
  pic.Canvas()->LineTo(3, 1);
  EXPECT_NE(pic.Picture(), loaded);
  pic.LoadPicture(PLAT_THIS_MODULE(), "SMALL");
  EXPECT_EQ(pic.Picture(), loaded);
  EXPECT_EQ(pic.Canvas()->Pen().Color, clYellow);  // the pen is kept

  const TBitmap client = form->RenderClient();
  // The image stands at (2, 3), so client (2, 3) is its pixel (0, 0) and client (4, 4) is its
  // pixel (2, 1).
  EXPECT_EQ(client.Pixel(2, 3), clWhite);
  EXPECT_EQ(client.Pixel(4, 4), clBlue);
  EXPECT_THROW(pic.LoadPicture(PLAT_THIS_MODULE(), "NOSUCH"), std::runtime_error);
  EXPECT_EQ(pic.Picture(), loaded);  // unchanged by the failed load
  form->Free();
}

TEST_F(FormResources, MissingDescriptionIsAnError) {
  auto* form = new TForm(Application);
  EXPECT_THROW(form->LoadFromResource(PLAT_THIS_MODULE(), "NOFORM", {}), std::runtime_error);
  form->Free();
}

}  // namespace
}  // namespace widgets
