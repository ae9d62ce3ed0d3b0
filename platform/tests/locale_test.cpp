// Regional formats: fallbacks, the override, and pattern rendering.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "plat/locale.h"

namespace {

// Checks how locale names become format patterns, how patterns render a DateTime, and how an
// override stands in for the user's formats. FormatsOfLocale gives a RegionalFormats whose
// patterns FormatDateTime renders, while ShortDate, LongTime and the Append functions use whatever
// formats are in force. The override is shared between threads and outlives a test, so each test
// that sets one clears it with std::nullopt before its last checks.
TEST(Locale, PlainOrUnknownLocaleGivesTheFallbacks) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    plat::RegionalFormats f = plat::FormatsOfLocale(name);
    EXPECT_EQ(f.decimalSeparator, u'.') << name;
    EXPECT_EQ(f.shortDateFormat, "%d/%m/%Y") << name;
    EXPECT_EQ(f.longTimeFormat, "%H:%M:%S") << name;
  }
}

// Real locales are checked where the machine has them installed.
TEST(Locale, InstalledLocalesGiveTheirOwnFormats) {
  struct Case {
    const char* name;
    char16_t separator;
    const char* date;
    std::u16string time;  // 19:08:09 rendered in the locale's long time
  };
  const Case cases[] = {
      {"de_DE.UTF-8", u',', "%d.%m.%Y", u"19:08:09"},
      {"en_US.UTF-8", u'.', "%m/%d/%Y", u"07:08:09 PM"},
  };
  int found = 0;
  for (const Case& c : cases) {
    plat::RegionalFormats f = plat::FormatsOfLocale(c.name);
    // A locale that isn't installed gives the fallbacks, so it is recognised by them and passed
    // over. The separator alone would not do: en_US has the point too and differs by its date
    // pattern.
    if (f.shortDateFormat == plat::RegionalFormats{}.shortDateFormat && f.decimalSeparator == u'.') continue;
    ++found;
    EXPECT_EQ(f.decimalSeparator, c.separator) << c.name;
    EXPECT_EQ(f.shortDateFormat, c.date) << c.name;
    EXPECT_EQ(plat::FormatDateTime(f.longTimeFormat, {2026, 3, 5, 19, 8, 9, 0}), c.time) << c.name;
  }
  // With no locale checked, the test reports itself as skipped rather than passed.
  if (found == 0) GTEST_SKIP() << "no test locale installed";
}

TEST(Locale, PatternsRender) {
  const plat::DateTime t{2026, 3, 5, 19, 8, 9, 250};
  struct Case {
    const char* pattern;
    std::u16string text;
  };
  // %e pads the day with a blank, and the weekday has to be worked out from the date, as the
  // fields of `t` don't include it. An unknown %Q and a lone % at the end stay as written.
  const Case cases[] = {
      {"%d/%m/%Y", u"05/03/2026"},
      {"%d.%m.%Y", u"05.03.2026"},
      {"%m/%d/%y", u"03/05/26"},
      {"%H:%M:%S", u"19:08:09"},
      {"%T", u"19:08:09"},
      {"%r", u"07:08:09 PM"},
      {"%I:%M %p", u"07:08 PM"},
      {"%e %B %Y, %A", u" 5 March 2026, Thursday"},
      {"%F", u"2026-03-05"},
      {"100%% %Q", u"100% %Q"},
      {"trailing %", u"trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FormatDateTime(c.pattern, t), c.text) << c.pattern;
  // Midnight and noon on the 12-hour clock; out-of-range fields are clamped.
  EXPECT_EQ(plat::FormatDateTime("%I %p", {2026, 1, 1, 0, 0, 0, 0}), u"12 AM");
  // Hours 0 and 12 both leave 0 when divided by 12 and both show as 12; only AM or PM tells them
  // apart.
  EXPECT_EQ(plat::FormatDateTime("%I %p", {2026, 1, 1, 12, 0, 0, 0}), u"12 PM");
  // Month 13 becomes 12, day 0 becomes 1, hour 25 becomes 23 and minute -1 becomes 0.
  EXPECT_EQ(plat::FormatDateTime("%d/%m %H:%M", {2026, 13, 0, 25, -1, 0, 0}), u"01/12 23:00");
}

TEST(Locale, ElapsedTimePatternIsTheLongTimeOnTheTwentyFourHourClock) {
  const struct {
    const char* pattern;
    const char* elapsed;
  } cases[] = {
      {"%H:%M:%S", "%H:%M:%S"},       {"%I:%M:%S %p", "%H:%M:%S"}, {"%p %I:%M:%S", "%H:%M:%S"},
      {"%p%I:%M:%S", "%H:%M:%S"},     {"%r", "%H:%M:%S"},          {"%H.%M.%S", "%H.%M.%S"},
      {"%I時%M分%S秒", "%H時%M分%S秒"}, {"100%% %T", "100%% %T"},     {"trailing %", "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ElapsedTimePattern(c.pattern), c.elapsed) << c.pattern;
  plat::SetLocaleOverride(plat::RegionalFormats{u'.', "%d/%m/%Y", "%I:%M:%S %p"});
  std::u16string elapsed, ofDay;
  // The same zero time goes through both functions under a 12-hour pattern: as a duration it must
  // read 00:00:00, as a time of day 12:00:00 AM.
  plat::AppendElapsedTime(elapsed, {1970, 1, 1, 0, 0, 0, 0});
  plat::AppendLongTime(ofDay, {1970, 1, 1, 0, 0, 0, 0});
  plat::SetLocaleOverride(std::nullopt);
  EXPECT_EQ(elapsed, u"00:00:00");
  EXPECT_EQ(ofDay, u"12:00:00 AM");
}

TEST(Locale, OverrideReplacesTheUserFormatsUntilCleared) {
  // The user's formats differ between machines, so what is expected without an override is taken
  // from this copy.
  const plat::RegionalFormats before = plat::CurrentFormats();
  const plat::DateTime t{2026, 12, 22, 7, 5, 3, 0};
  // The same time of day asked for again, under other formats and after
  // them, renders with the formats in use each time.
  EXPECT_EQ(plat::LongTime(t), plat::FormatDateTime(before.longTimeFormat, t));
  plat::SetLocaleOverride(plat::RegionalFormats{u',', "%d.%m.%Y", "%H.%M.%S"});
  EXPECT_EQ(plat::DecimalSeparator(), u',');
  EXPECT_EQ(plat::ShortDate(t), u"22.12.2026");
  EXPECT_EQ(plat::LongTime(t), u"07.05.03");
  // One second on, then back to the first time: a text kept from the call before must not be given
  // out for a different time.
  EXPECT_EQ(plat::LongTime({2026, 12, 22, 7, 5, 4, 0}), u"07.05.04");
  EXPECT_EQ(plat::LongTime(t), u"07.05.03");
  plat::SetLocaleOverride(std::nullopt);
  EXPECT_EQ(plat::DecimalSeparator(), before.decimalSeparator);
  EXPECT_EQ(plat::CurrentFormats().longTimeFormat, before.longTimeFormat);
  EXPECT_EQ(plat::LongTime(t), plat::FormatDateTime(before.longTimeFormat, t));
}

// Both renderings on the reader's thread are of the same DateTime, so only the changed formats can
// tell the second from the first. The two promises fix the order of the steps.
TEST(Locale, ATimeRenderedOnAnotherThreadFollowsAnOverrideMadeMeanwhile) {
  const plat::DateTime t{2026, 12, 22, 7, 5, 3, 0};
  plat::SetLocaleOverride(plat::RegionalFormats{u'.', "%d/%m/%Y", "%H:%M:%S"});
  // The reader renders the time, the override changes, the reader renders
  // the same time again.
  std::promise<std::u16string> first;
  std::promise<void> overridden;
  std::u16string second;
  std::thread reader([&t, &first, &second, changed = overridden.get_future()]() mutable {
    first.set_value(plat::LongTime(t));
    changed.wait();
    second = plat::LongTime(t);
  });
  // Blocks until the reader has rendered once, so the override can't get in ahead of the first
  // text.
  const std::u16string before = first.get_future().get();
  plat::SetLocaleOverride(plat::RegionalFormats{u'.', "%d/%m/%Y", "%H-%M-%S"});
  // Signalled only after the override is set, so the second rendering can't start under the old
  // formats.
  overridden.set_value();
  // `second` is written by the reader and may be read only after the join.
  reader.join();
  plat::SetLocaleOverride(std::nullopt);
  EXPECT_EQ(before, u"07:05:03");
  EXPECT_EQ(second, u"07-05-03");
}

// The real clock allows only range checks; a machine set to a year before 2024 fails here.
TEST(Locale, NowIsAPlausibleLocalTime) {
  plat::DateTime now = plat::Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
}

}  // namespace
