// Catalogue pictures: every placed kind of every library has its bitmap,
// sized as the component, handed over and taken back by handle.
#include <gtest/gtest.h>

#include "components/common/codes.h"
#include "components/tests/module_host.h"
#include "plat/bitmap.h"

namespace lscomp {
namespace {

struct Picture {
  const char* file;
  uint32_t code;
  uint16_t kind;
  int width, height;
};

TEST(CatalogueBitmaps, EachKindHasItsPicture) {
  const Picture pictures[] = {
      {"basis.dll", kBasisCode, kKindGround, 16, 16},
      {"passive.dll", kPassiveCode, kKindResistor, 16, 16},
      {"passive.dll", kPassiveCode, kKindCapacitor, 16, 16},
      {"passive.dll", kPassiveCode, kKindInductor, 16, 16},
      {"passive.dll", kPassiveCode, kKindCoupled, 32, 16},
      {"sources.dll", kSourcesCode, kKindVoltageSource, 16, 16},
      {"sources.dll", kSourcesCode, kKindCurrentSource, 16, 16},
      {"sources.dll", kSourcesCode, kKindCccs, 16, 16},
      {"semis.dll", kSemisCode, kKindDiode, 16, 16},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(std::string(p.file) + " kind " + std::to_string(p.kind));
    testing::ModuleHost lib(p.file, p.code);
    ASSERT_TRUE(lib.loaded());
    uint64_t handle = 0;
    const uint64_t result = lib.Entry<TImagCompo>("ImagCompo")(p.kind, &handle, 0);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(result, handle);
    const auto* bmp = reinterpret_cast<const plat::Bitmap*>(handle);
    EXPECT_EQ(bmp->width, p.width);
    EXPECT_EQ(bmp->height, p.height);
    EXPECT_EQ(bmp->bitsPerPixel, 4);
    lib.Entry<TSupImage>("SupImage")(&handle);
    EXPECT_EQ(handle, 0u);

    // DonneCompo picks the picture by the placed component's kind and, when
    // asked, writes its geometry.
    const int c = lib.Place(p.kind, u"", 1);
    AComposant& comp = lib.Component(c);
    comp.BX = 0;
    lib.Entry<TDonneCompo>("DonneCompo")(&handle, &comp, 1);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(reinterpret_cast<const plat::Bitmap*>(handle)->width, p.width);
    EXPECT_EQ(comp.BX, p.width);
    lib.Entry<TSupImage>("SupImage")(&handle);
  }
}

}  // namespace
}  // namespace lscomp
