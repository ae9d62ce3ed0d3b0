#include "workbench/netlist/settings_line.h"

#include <gtest/gtest.h>

#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

constexpr const char* kFile =
    "RC\n"
    "V1 in 0 5\n"
    "R1 in a 1k\n"
    "VIns3 a b 0\n"
    "C1 b 0 1u\n"
    ".end\n";

// Writing the settings into the file and reading the file back gives the
// same settings, whether the comment is new or replaces an old one.
TEST(SettingsLine, RoundTripThroughTheFile) {
  InstrumentSettings s;
  s.designator = "Ins3";
  s.timebase = 12;
  s.range = 5;
  s.divide = true;
  const std::string once = WriteSettings(kFile, s, 4);
  EXPECT_EQ(once, "RC\nV1 in 0 5\nR1 in a 1k\n*@ Ins3 timebase=12 range=5 divide=1\nVIns3 a b 0\nC1 b 0 1u\n.end\n");
  ParseResult r = ParseNetlist(once);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.netlist.settings.size(), 1u);
  InstrumentSettings back = r.netlist.settings[0];
  EXPECT_EQ(back.timebase, 12);
  EXPECT_EQ(back.range, 5);
  EXPECT_EQ(back.divide, true);
  EXPECT_EQ(back.line, 4);

  back.timebase = 0;
  back.range = 17;
  back.divide = false;
  const std::string twice = WriteSettings(once, back, 5);
  r = ParseNetlist(twice);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.netlist.settings.size(), 1u);
  EXPECT_EQ(SettingsComment(r.netlist.settings[0]), "*@ Ins3 timebase=0 range=17 divide=0");
  EXPECT_EQ(twice.size(), once.size());
}

TEST(SettingsLine, KeepsWindowsLineEndsAndAMissingFinalLineEnd) {
  InstrumentSettings s;
  s.designator = "Ins1";
  s.timebase = 3;
  EXPECT_EQ(WriteSettings("t\r\nVIns1 a 0 0\r\n", s, 2), "t\r\n*@ Ins1 timebase=3\r\nVIns1 a 0 0\r\n");
  EXPECT_EQ(WriteSettings("t\nVIns1 a 0 0", s, 2), "t\n*@ Ins1 timebase=3\nVIns1 a 0 0");
}

// The host record texts as the window writes and reads them.
TEST(SettingsLine, KeptTextsRoundTrip) {
  InstrumentSettings s;
  s.timebase = 12;
  s.range = 5;
  s.divide = true;
  const KeptTexts t = ToKeptTexts(s);
  EXPECT_EQ(t.timebase, u"12");
  EXPECT_EQ(t.divide, u"-1");
  EXPECT_EQ(t.range, u"5");
  const InstrumentSettings back = FromKeptTexts(t.timebase, t.divide, t.range);
  EXPECT_EQ(back.timebase, 12);
  EXPECT_EQ(back.range, 5);
  EXPECT_EQ(back.divide, true);

  // Nothing kept yet: all three entries empty, and the division entry is
  // read only together with a range.
  const KeptTexts none = ToKeptTexts(InstrumentSettings{});
  EXPECT_TRUE(none.timebase.empty() && none.divide.empty() && none.range.empty());
  const InstrumentSettings orphan = FromKeptTexts(u"", u"-1", u"");
  EXPECT_FALSE(orphan.range.has_value());
  EXPECT_FALSE(orphan.divide.has_value());
  EXPECT_EQ(FromKeptTexts(u"7", u"5", u"2").divide, true);  // any non-zero integer is "down"
}

// The file as it is when the run ends, perhaps edited meanwhile: only the
// settings line changes, wherever it now is; a file that no longer has one
// place for it is refused.
TEST(SettingsLine, RewriteKeepsEditsMadeDuringTheRun) {
  InstrumentSettings s;
  s.designator = "Ins3";
  s.timebase = 12;
  const char* anchor = "VIns3 a b 0";
  const struct {
    const char* now;
    const char* written;  // nullptr: refused
    const char* why;
  } cases[] = {
      // unchanged, no settings line yet: inserted before the instrument
      {"RC\nR1 a 0 1k\nVIns3 a b 0\n", "RC\nR1 a 0 1k\n*@ Ins3 timebase=12\nVIns3 a b 0\n", ""},
      // lines added above: the instrument's line is found where it now is
      {"RC\n* new\nR1 a 0 1k\nR2 b 0 2k\nVIns3 a b 0\n",
       "RC\n* new\nR1 a 0 1k\nR2 b 0 2k\n*@ Ins3 timebase=12\nVIns3 a b 0\n", ""},
      // a settings line (any case, edited meanwhile) is replaced where it is; CRLF stays
      {"RC\r\nR1 a 0 1k\r\nVIns3 a b 0\r\n*@ ins3 timebase=3 range=1\r\n",
       "RC\r\nR1 a 0 1k\r\nVIns3 a b 0\r\n*@ Ins3 timebase=12\r\n", ""},
      // another instrument's settings line is left alone
      {"RC\n*@ Ins1 timebase=2\nVIns3 a b 0\n", "RC\n*@ Ins1 timebase=2\n*@ Ins3 timebase=12\nVIns3 a b 0\n", ""},
      {"RC\nR1 a 0 1k\n", nullptr, "no longer in it"},
      {"RC\nVIns3 a b 0\nVIns3 a b 0\n", nullptr, "2 times"},
      {"RC\n*@ Ins3 timebase=1\nVIns3 a b 0\n*@ INS3 range=2\n", nullptr, "two settings lines"},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<std::string> out = RewriteSettings(c.now, s, anchor, why);
    if (c.written == nullptr) {
      EXPECT_FALSE(out) << c.now;
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    } else {
      ASSERT_TRUE(out) << c.now << why;
      EXPECT_EQ(*out, c.written);
    }
  }
}

}  // namespace
}  // namespace wb
