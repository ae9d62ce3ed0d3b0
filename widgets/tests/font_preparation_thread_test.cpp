// Fonts prepared on a host's thread change no text's size: the thread that
// takes them measures what a thread with fonts of its own measures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "draw/surface.h"
#include "plat/background.h"
#include "widgets/types.h"

// The font stack's first text starts threads of its own (fontconfig's
// set-up, fallback sorting), which work under locks that ThreadSanitizer
// cannot see (the system libraries are not instrumented). Those reports are
// not about this code; everything of ours stays checked.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so.1\n"
         "race:libglib-2.0.so.0\n"
         "race:libpango-1.0.so.0\n"
         "race:libpangoft2-1.0.so.0\n";
}

namespace widgets {
namespace {

std::vector<TextSize> MeasuredOnAThreadOfItsOwn(const std::vector<std::pair<std::u16string, TFont>>& texts) {
  std::vector<TextSize> sizes;
  std::thread([&] {
    for (const auto& [text, font] : texts) sizes.push_back(draw::MeasureLine(text, font));
  }).join();
  return sizes;
}

TEST(FontPreparation, ChangesNoSize) {
  std::vector<std::thread> host;
  int handed = 0;
  plat::SetBackgroundRunner([&](std::function<void()> work) {
    ++handed;
    host.emplace_back(std::move(work));
    return true;
  });
  TFont plain;
  TFont bold = plain;
  bold.Style = fsBold;
  TFont large = plain;
  large.Size = 10;
  draw::PrepareFonts({plain, bold, large});
  draw::PrepareFonts({plain});  // only the first preparation of the process runs
  const std::vector<std::pair<std::u16string, TFont>> texts = {
      {u"00:00:00:010000", large}, {u"193.030nA", plain}, {u"Measure layout  Ins1", bold}, {u"", plain}};
  const std::vector<TextSize> taking = MeasuredOnAThreadOfItsOwn(texts);  // takes the prepared fonts
  const std::vector<TextSize> own = MeasuredOnAThreadOfItsOwn(texts);
  plat::SetBackgroundRunner(nullptr);
  for (std::thread& t : host) t.join();
  EXPECT_LE(handed, 1);
  ASSERT_EQ(taking.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(taking[i].width, own[i].width) << i;
    EXPECT_EQ(taking[i].height, own[i].height) << i;
    EXPECT_GT(own[i].height, 0) << i;
  }
}

}  // namespace
}  // namespace widgets
