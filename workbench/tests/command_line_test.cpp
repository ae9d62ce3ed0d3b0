#include "workbench/cli/command_line.h"

#include <gtest/gtest.h>

#include "workbench/cli/utf.h"

namespace wb {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  const CommandLine cl = ParseCommandLine({"run", "x.cir", "--timebase", "12", "--range=5", "--divide", "--position",
                                           "7", "--log", "--end", "00:01:30:500000", "--language", "12", "--param",
                                           "3=20", "--param=9=0", "--solver", "linear", "--png", "a.png",
                                           "--samples", "s.csv", "--save", "--instrument", "Ins3", "--out", "o"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  const RunOptions& o = cl.run;
  EXPECT_EQ(o.file, "x.cir");
  EXPECT_EQ(o.timebase, 12);
  EXPECT_EQ(o.range, 5);
  EXPECT_EQ(o.divide, true);
  EXPECT_EQ(o.position, 7);
  EXPECT_TRUE(o.log);
  EXPECT_EQ(o.end, "00:01:30:500000");
  EXPECT_EQ(o.language, 12);
  EXPECT_EQ(o.params, (std::vector<std::pair<int, double>>{{3, 20.0}, {9, 0.0}}));
  EXPECT_EQ(o.solver, "linear");
  EXPECT_EQ(o.png, "a.png");
  EXPECT_EQ(o.samples, "s.csv");
  EXPECT_TRUE(o.save);
  EXPECT_EQ(o.instrument, "Ins3");
  EXPECT_EQ(o.outDir, "o");
}

// Without a file the embedded default circuit runs; it has no file to save
// the settings into, so --save is refused (in RefusesWhatItCannotUse).
TEST(CommandLine, NoFileRunsTheDefaultCircuit) {
  const CommandLine cl = ParseCommandLine({"run", "--out", "o"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  EXPECT_TRUE(cl.run.file.empty());
  EXPECT_EQ(ParseCommandLine({"run", "--save"}).error.find("--save needs a FILE"), 0u);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"simulate", "x.cir"},
      {"run", "--save"},
      {"run", "x.cir", "--timebase", "27"},
      {"run", "x.cir", "--range", "-1"},
      {"run", "x.cir", "--position", "five"},
      {"run", "x.cir", "--end", "00:00:10"},
      {"run", "x.cir", "--end", "0a:00:00:000000"},
      {"run", "x.cir", "--param", "20=1"},
      {"run", "x.cir", "--param", "3"},
      {"run", "x.cir", "--param", "3=x"},
      {"run", "x.cir", "--solver", "euler"},
      {"run", "x.cir", "--png"},
      {"run", "x.cir", "--frobnicate"},
      {"run", "x.cir", "y.cir"},
  };
  for (const auto& args : bad) {
    const CommandLine cl = ParseCommandLine(args);
    EXPECT_EQ(cl.action, CommandLine::Action::Error) << (args.empty() ? "(none)" : args.back());
    EXPECT_FALSE(cl.error.empty());
  }
}

TEST(CommandLine, EndTimeTextRoundsUpToTheMicrosecond) {
  EXPECT_EQ(EndTimeText(0.01), "00:00:00:010000");
  EXPECT_EQ(EndTimeText(90.5), "00:01:30:500000");
  EXPECT_EQ(EndTimeText(1.0000001), "00:00:01:000001");
  EXPECT_EQ(EndTimeText(3723.000004), "01:02:03:000004");
  EXPECT_FALSE(EndTimeText(0).has_value());
  EXPECT_FALSE(EndTimeText(360000).has_value());
}

TEST(Utf, RoundTripsEveryPlane) {
  const std::string text = "a\xC2\xB5\xE0\xA4\xB8\xF0\x9F\x98\x80";  // a, micro sign, Devanagari, emoji
  const std::u16string u = ToUtf16(text);
  EXPECT_EQ(u, std::u16string(u"a\u00B5\u0938\U0001F600"));
  EXPECT_EQ(ToUtf8(u), text);
  EXPECT_EQ(ToUtf16("\xFF" "b"), std::u16string(u"\uFFFDb"));
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace wb
