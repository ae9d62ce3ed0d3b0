#include "host/formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "plat/locale.h"

namespace {

// Point as decimal separator and a 24-hour HH:MM:SS long time, whatever the
// machine's locale.
class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override { UseFormats(u'.', "%H:%M:%S"); }
  void TearDown() override { plat::SetLocaleOverride(std::nullopt); }
  static void UseFormats(char16_t separator, const char* longTime) {
    plat::RegionalFormats f;
    f.decimalSeparator = separator;
    f.shortDateFormat = "%d/%m/%Y";
    f.longTimeFormat = longTime;
    plat::SetLocaleOverride(f);
  }
};

struct MunCase {
  double value;
  std::u16string expected;
};

class MunTest : public FormatTest, public ::testing::WithParamInterface<MunCase> {};

TEST_P(MunTest, ScalesRoundsAndPrefixes) {
  EXPECT_EQ(host::mun(GetParam().value), GetParam().expected);
  // Appended after what the buffer holds, which stays.
  std::u16string kept = u"I=";
  host::AppendMun(kept, GetParam().value);
  EXPECT_EQ(kept, u"I=" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Format, MunTest,
    ::testing::Values(MunCase{2.5, u"002.500"}, MunCase{0.95, u"000.950"}, MunCase{0.0123, u"012.300m"},
                      MunCase{-0.0005, u"-500.000\u00B5"}, MunCase{1234.5, u"1234.500"},
                      MunCase{0.0, u"0.00000f"}, MunCase{3e-17, u"0.03000f"},
                      // The comparison is strict: exactly 0.9 goes to the next scale.
                      MunCase{0.9, u"900.000m"}, MunCase{0.90001, u"000.900"},
                      // Rounding adds a digit rather than changing the scale.
                      MunCase{999.9996, u"1000.000"}, MunCase{-2.5, u"-002.500"},
                      // An exact tie rounds away from zero.
                      MunCase{2.0625, u"002.063"}, MunCase{-2.0625, u"-002.063"},
                      MunCase{2e-9, u"002.000n"}, MunCase{5e-12, u"005.000p"},
                      MunCase{7e-14, u"070.000f"},
                      // A negative value that rounds to zero shows no sign.
                      MunCase{-1e-22, u"0.00000f"},
                      MunCase{std::numeric_limits<double>::quiet_NaN(), u"NANf"},
                      MunCase{-std::numeric_limits<double>::infinity(), u"-INF"}));

TEST_F(FormatTest, MunUsesTheRegionalDecimalSeparator) {
  UseFormats(u',', "%H:%M:%S");
  EXPECT_EQ(host::mun(0.0123), u"012,300m");
  EXPECT_EQ(host::mun(0.0), u"0,00000f");
}

// The read-out from the exact decimal expansion (printf prints every digit
// of a double with enough precision), rounded half away from zero: what mun
// shows for a value already at its scale.
std::u16string ExactReadout(double d, int minInt, int decimals) {
  static char buf[1200];
  std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(d));
  std::string text(buf);
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
  if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) digits.insert(digits.begin(), '1');
    else ++digits[k - 1];
  }
  std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  if (static_cast<int>(whole.size()) < minInt) whole.insert(0, static_cast<std::size_t>(minInt) - whole.size(), '0');
  std::string out = (std::signbit(d) && digits.find_first_not_of('0') != std::string::npos ? "-" : "") + whole +
                    "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  return std::u16string(out.begin(), out.end());
}

// Values next to the rounding ties (exact binary ties such as k/16, and the
// doubles just beside them, where a product in double precision would round
// the wrong way), across the magnitudes each scale shows, and values too
// small or too large for integer arithmetic.
TEST_F(FormatTest, MunRoundsAsTheExactDecimalExpansion) {
  std::vector<double> values;
  for (double base : {1.0, 7.0, 63.0, 511.0, 999.0}) {
    for (int k = 0; k < 16; ++k) {
      const double tie = base + k / 16.0 + 1 / 2048.0;
      for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9)}) values.push_back(v);
    }
  }
  for (double v : {0.9000000000000001, 1.0005, 2.0004999999999997, 123.4565, 4503599627.3704995, 1e15 + 0.5}) {
    values.push_back(v);
  }
  uint64_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    values.push_back(0.9 + unit * 1000.0);
  }
  for (double v : values) {
    for (double signed_v : {v, -v}) {
      EXPECT_EQ(host::mun(signed_v), ExactReadout(signed_v, 3, 3)) << signed_v;
    }
  }
  // The femto scale: five decimals of r x 1e15, down to the smallest doubles.
  for (double r : {3.000005e-20, 1.2345e-16, 4.9e-324, 1e-300, 2.5e-20, 7.77775e-17}) {
    double d = r;
    for (int k = 0; k < 5; ++k) d *= 1000.0;
    EXPECT_EQ(host::mun(r), ExactReadout(d, 1, 5) + u"f") << r;
  }
}

struct TimeCase {
  double seconds;
  std::u16string expected;
};

class MmSsTest : public FormatTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(MmSsTest, TruncatesEveryComponent) {
  EXPECT_EQ(host::MmSs(GetParam().seconds), GetParam().expected);
  std::u16string kept = u"t=";
  host::AppendMmSs(kept, GetParam().seconds);
  EXPECT_EQ(kept, u"t=" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Format, MmSsTest,
                         ::testing::Values(TimeCase{3725.25, u"01:02:05:250000"},
                                           TimeCase{0.0, u"00:00:00:000000"},
                                           TimeCase{3725.000012, u"01:02:05:000011"},
                                           TimeCase{59.9999999, u"00:00:59:999999"},
                                           TimeCase{3600.0, u"01:00:00:000000"},
                                           TimeCase{86399.5, u"23:59:59:500000"},
                                           // Beyond a day the hours keep counting.
                                           TimeCase{90061.5, u"25:01:01:500000"},
                                           // Hours past 32 bits stay at the largest count.
                                           TimeCase{7.7e12, u"2138888888:53:20:000000"},
                                           TimeCase{1e20, u"2147483647:59:59:999999"},
                                           TimeCase{-1.0, u"00:00:00:000000"},
                                           TimeCase{std::nan(""), u"00:00:00:000000"}));

// A span of time in the long time format's separators, on the 24-hour
// clock: a 12-hour format would show the start of a run as "12:00:00 AM".
TEST_F(FormatTest, MmSsRendersTheSpanInTheLongTimeFormatOnTheTwentyFourHourClock) {
  UseFormats(u'.', "%I.%M.%S %p");
  EXPECT_EQ(host::MmSs(13 * 3600 + 5.5), u"13.00.05:500000");
  EXPECT_EQ(host::MmSs(0), u"00.00.00:000000");
  UseFormats(u'.', "%H:%M:%S");
  EXPECT_EQ(host::MmSs(13 * 3600 + 5.5), u"13:00:05:500000");
}

struct EndTimeCase {
  std::u16string text;
  std::optional<double> seconds;
};

class FMmSsTest : public ::testing::TestWithParam<EndTimeCase> {};

TEST_P(FMmSsTest, ConvertsOrRefuses) {
  const EndTimeCase& c = GetParam();
  const std::optional<double> got = host::TryFMmSs(c.text);
  ASSERT_EQ(got.has_value(), c.seconds.has_value());
  if (c.seconds) {
    EXPECT_DOUBLE_EQ(*got, *c.seconds);
    EXPECT_DOUBLE_EQ(host::FMmSs(c.text), *c.seconds);
  } else {
    EXPECT_THROW(host::FMmSs(c.text), host::ConvertError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Format, FMmSsTest,
    ::testing::Values(EndTimeCase{u"00:00:00:000000", 0.0}, EndTimeCase{u"99:99:99:999999", 362439.999999},
                      EndTimeCase{u"01:02:03:000004", 3723.000004}, EndTimeCase{u"00:75:00:000000", 4500.0},
                      // Separators are not examined; extra characters are ignored.
                      EndTimeCase{u"01x02y03z000004", 3723.000004}, EndTimeCase{u"00:00:01:000000abc", 1.0},
                      EndTimeCase{u"00:00:00:00000", std::nullopt}, EndTimeCase{u"", std::nullopt},
                      EndTimeCase{u"  :00:00:000000", std::nullopt}, EndTimeCase{u"00:00:00:00 000", std::nullopt},
                      EndTimeCase{u"-1:00:00:000000", std::nullopt}));

}  // namespace
