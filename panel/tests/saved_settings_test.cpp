// Settings kept in the host record's text fields, and the ".Osc" file name.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "panel/osc_file.h"
#include "panel/saved_settings.h"

namespace panel {
namespace {

using Field = std::array<char16_t, kSavedFieldUnits>;

// Units beyond the text stay zero and act as the terminator. Text of 16 units fills the field and
// leaves none; anything longer is cut.
Field MakeField(std::u16string_view text) {
  Field f{};
  for (std::size_t i = 0; i < text.size() && i < f.size(); ++i) f[i] = text[i];
  return f;
}

// The limits are reached at different points: 2147483648 passes the check inside the digit loop
// and fails only the final range check, while sixteen nines stop at the tenth digit. Blanks are
// not trimmed on either side.
TEST(SavedSettings, ReadsDecimalIntegersAndTreatsAnythingElseAsEmpty) {
  struct Row {
    std::u16string_view text;
    std::optional<std::int32_t> value;
  } rows[] = {
      {u"0", 0},         {u"26", 26},  {u"-1", -1},        {u"+7", 7},
      {u"", {}},         {u"-", {}},   {u" 5", {}},        {u"5 ", {}},
      {u"1e3", {}},      {u"abc", {}}, {u"2147483647", 2147483647},
      {u"2147483648", {}}, {u"-2147483648", INT32_MIN},
      {u"0000000000000012", 12},  // all 16 units used, no terminator
      {u"9999999999999999", {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ReadSavedInteger(MakeField(r.text)), r.value)
        << std::string(r.text.begin(), r.text.end());
  }
}

TEST(SavedSettings, WritesZeroTerminatedDecimal) {
  Field f;
  // Starts from non-zero units, so that the whole-array comparison below fails if even one unit
  // after the digits is left unwritten.
  f.fill(u'x');
  WriteSavedInteger(f, -1);
  EXPECT_EQ(f, MakeField(u"-1"));
  WriteSavedInteger(f, 26);
  EXPECT_EQ(f, MakeField(u"26"));
  EXPECT_EQ(ReadSavedInteger(f), 26);
}

TEST(SavedSettings, RestoresDialsAndDivideButton) {
  struct Row {
    std::u16string_view time_base, divided, range;
    RestoredSettings expected;
  } rows[] = {
      {u"", u"", u"", {0, 0, false}},         // freshly placed
      {u"12", u"-1", u"5", {12, 5, true}},
      {u"12", u"0", u"5", {12, 5, false}},
      {u"3", u"-1", u"", {3, 0, false}},      // divide read only with a range
      {u"3", u"7", u"2", {3, 2, true}},       // any non-zero integer is down
      {u"3", u"yes", u"2", {3, 2, false}},    // not an integer: up
      {u"x", u"-1", u"40", {0, 17, true}},    // odd time base, range limited
      {u"99", u"0", u"-4", {26, 0, false}},   // both limited
  };
  for (const Row& r : rows) {
    // The temporary fields live until the end of this statement, which is enough because the
    // result holds plain values and no spans.
    const RestoredSettings s =
        RestoreSettings(MakeField(r.time_base), MakeField(r.divided), MakeField(r.range));
    // Compared member by member, since the struct declares no equality operator.
    EXPECT_EQ(s.time_base_position, r.expected.time_base_position);
    EXPECT_EQ(s.range_position, r.expected.range_position);
    EXPECT_EQ(s.divided, r.expected.divided);
  }
}

using TypeText = std::array<char16_t, kTypeTextUnits>;

// Same padding as MakeField, but for 10 units: a ten-letter type fills the array and has no zero
// to end it.
TypeText MakeType(std::u16string_view text) {
  TypeText t{};
  for (std::size_t i = 0; i < text.size() && i < t.size(); ++i) t[i] = text[i];
  return t;
}

TEST(OscFile, NameIsTypeTextAndNumberOrNothingWhenUnsafe) {
  EXPECT_EQ(OscFileName(MakeType(u"Ins"), 3), "Ins3.Osc");
  EXPECT_EQ(OscFileName(MakeType(u"ABCDEFGHIJ"), 65535), "ABCDEFGHIJ65535.Osc");  // full, no zero
  EXPECT_EQ(OscFileName(MakeType(u""), 0), "0.Osc");
  EXPECT_EQ(OscFileName(MakeType(u"a_b-C"), 1), "a_b-C1.Osc");
  // A dot is refused wherever it stands, so a.b yields no name just as the parent-folder forms do.
  // The accented letters show that only ASCII letters pass.
  for (std::u16string_view bad : {u"../x", u"..", u"a/b", u"a\\b", u"C:x", u"a\tb", u"a.b",
                                   u"\u00E9t\u00E9", u"a b"}) {
    EXPECT_FALSE(OscFileName(MakeType(bad), 3)) << std::string(bad.begin(), bad.end());
  }
}

TEST(OscFile, DeletesTheFileButNeverAFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "panel_osc_test";
  // Removes what an interrupted earlier run may have left, so the files and the folder below start
  // from a known state.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  // DeleteOscFile works on a relative name, so the test has to move the current directory, which
  // is shared by the whole process.
  fs::current_path(dir);
  std::ofstream("Ins3.Osc") << "x";
  std::ofstream("Ins4.Osc") << "x";
  // The folder is empty on purpose: std::filesystem::remove deletes empty folders too, so only the
  // directory check in DeleteOscFile keeps this one.
  fs::create_directory("Ins5.Osc");
  DeleteOscFile(MakeType(u"Ins"), 3);
  DeleteOscFile(MakeType(u"Ins"), 5);
  DeleteOscFile(MakeType(u"Ins"), 6);  // absent: nothing happens
  EXPECT_FALSE(fs::exists("Ins3.Osc"));
  EXPECT_TRUE(fs::exists("Ins4.Osc"));
  EXPECT_TRUE(fs::is_directory("Ins5.Osc"));
  // Goes back before the cleanup, because some platforms refuse to delete the current directory
  // and later tests need the old one.
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace panel
