// Text prepared on a host's thread changes no text's size: the thread that
// takes the prepared fonts, and the preparation itself, measure what a
// thread with fonts of its own measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "widgets/draw/surface.h"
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
  // The host holds the work until the test runs it, so that every call
  // below finds the preparation queued and not yet run.
  std::vector<std::function<void()>> handed;
  plat::SetBackgroundRunner([&](std::function<void()> work) {
    handed.push_back(std::move(work));
    return true;
  });
  TFont plain;
  TFont bold = plain;
  bold.Style = fsBold;
  TFont large = plain;
  large.Size = 10;
  const std::vector<std::pair<std::u16string, TFont>> texts = {
      {u"00:00:00:010000", large}, {u"193.030nA", plain}, {u"Measure layout  Ins1", bold}, {u"", plain}};
  std::vector<draw::TextLine> lines;
  for (const auto& [text, font] : texts) lines.push_back({text, font});

  // [preparing thread]
  std::mutex keptMutex;
  std::vector<std::pair<std::u16string, TextSize>> kept;
  auto keep = [&](const draw::TextLine& line, TextSize size) {
    std::lock_guard lock(keptMutex);
    kept.emplace_back(line.text, size);
  };
  draw::PrepareText({}, {}, {});  // the set-up alone
  draw::PrepareText({plain, bold, large}, {}, {});
  draw::PrepareText({}, lines, keep);
  // One preparing thread takes all the calls; a backend that needs no
  // preparation (the system's own text drawing) hands none.
  ASSERT_LE(handed.size(), 1u);
  const bool prepares = !handed.empty();
  if (prepares) std::thread(handed[0]).join();
  const std::vector<TextSize> taking = MeasuredOnAThreadOfItsOwn(texts);  // takes the prepared fonts
  draw::PrepareText({plain}, lines, keep);  // after a thread took them: nothing more
  const std::vector<TextSize> own = MeasuredOnAThreadOfItsOwn(texts);
  plat::SetBackgroundRunner(nullptr);
  EXPECT_EQ(handed.size(), prepares ? 1u : 0u);
  ASSERT_EQ(taking.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(taking[i].width, own[i].width) << i;
    EXPECT_EQ(taking[i].height, own[i].height) << i;
    EXPECT_GT(own[i].height, 0) << i;
  }
  // What the preparation measured is what a thread measures on its own;
  // an empty line is not prepared.
  EXPECT_EQ(kept.size(), prepares ? texts.size() - 1 : 0u);
  for (const auto& [text, size] : kept) {
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first == text; });
    ASSERT_NE(it, texts.end());
    const TextSize expected = own[static_cast<size_t>(it - texts.begin())];
    EXPECT_EQ(size.width, expected.width) << std::string(text.begin(), text.end());
    EXPECT_EQ(size.height, expected.height);
  }
}

}  // namespace
}  // namespace widgets
