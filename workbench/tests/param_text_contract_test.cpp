// The parameter texts the workbench writes into a host record read back
// unchanged through the component libraries' own reader.
#include "workbench/placing/placing.h"

#include <gtest/gtest.h>

#include <memory>

#if defined(WB_HAVE_COMPONENTS)
#include "components/common/param_text.h"
#endif

namespace wb {
namespace {

#if defined(WB_HAVE_COMPONENTS)
TEST(ParamTextContract, TheLibrariesReadWhatTheWorkbenchWrites) {
  // Shorter than an entry, exactly one entry, across entries, the longest.
  for (const size_t length : {3u, 16u, 17u, 40u, 256u}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    auto c = std::make_unique<AComposant>();
    ASSERT_TRUE(WriteParamText(*c, text));
    const std::u16string back = lscomp::ReadParamText(*c);
    EXPECT_EQ(std::string(back.begin(), back.end()), text) << length;
    EXPECT_EQ(c->ADonne[1][0], u'\0') << "entry 1 stays free for the dependency";
  }
  auto c = std::make_unique<AComposant>();
  EXPECT_FALSE(WriteParamText(*c, std::string(257, 'x')));
}
#endif

}  // namespace
}  // namespace wb
