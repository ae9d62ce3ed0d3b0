// Parsing of parameter texts: numbers with scale suffixes, key=value lists,
// values with initial conditions, and the chained ADonne text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "components/common/param_text.h"
#include "components/common/spice_number.h"
#include "components/common/spice_tokens.h"
#include "components/common/value_text.h"

namespace lscomp {
namespace {

// Checks the parsers that turn parameter texts into numbers, and the storage of such a text in a
// component's ADonne entries. The parsers report an unusable text by an empty optional, so most
// tests pair accepted forms with a list of refused ones. Host texts are 16-bit and go through
// FoldToAscii before the number parser sees them. In this table an empty value means that the text
// must be refused.
struct NumberCase {
  const char* text;
  std::optional<double> value;
};

// Suffixes ignore case, so 1M is milli and mega needs meg. Letters after the scale are taken as a
// unit, as in 10uF, but a digit there makes the text unusable, as in 1k5.
TEST(SpiceNumber, SuffixesAndForms) {
  const NumberCase cases[] = {
      {"1k", 1e3},        {"1K", 1e3},          {"2.2meg", 2.2e6},   {"2.2MEG", 2.2e6},
      {"1m", 1e-3},       {"1M", 1e-3},         {"3u", 3e-6},        {"4n", 4e-9},
      {"5p", 5e-12},      {"6f", 6e-15},        {"7g", 7e9},         {"8t", 8e12},
      {"10uF", 10e-6},    {"1kOhm", 1e3},       {"5V", 5.0},         {"1e3", 1e3},
      {"-1.5e-3k", -1.5}, {"+2", 2.0},          {".5", 0.5},         {"  42  ", 42.0},
      {"1mil", 25.4e-6},  {"0", 0.0},
      {"", std::nullopt}, {"k", std::nullopt},  {"1k5", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1..2", std::nullopt}, {"1 2", std::nullopt},
      {"-", std::nullopt}, {"1e999", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> got = ParseSpiceNumber(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (c.value) {
      // The tolerance is relative, so for an expected 0 it is 0 and the result must be exact.
      EXPECT_NEAR(*got, *c.value, std::fabs(*c.value) * 1e-12);
    }
  }
}

TEST(SpiceNumber, MicroSignsFoldToU) {
  for (std::u16string_view text : {u"4.7\u00B5", u"4.7\u03BCF"}) {
    const std::optional<double> v = ParseSpiceNumber(FoldToAscii(text));
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(*v, 4.7e-6);
  }
  // Any other non-ASCII unit makes the text unusable instead of vanishing.
  EXPECT_FALSE(ParseSpiceNumber(FoldToAscii(u"4.7\u00E9")));
  // Dropping the sign here would leave 47, a valid but wrong number.
  EXPECT_FALSE(ParseSpiceNumber(FoldToAscii(u"4\u20AC7")));
}

TEST(KeyValues, PairsAndFaults) {
  const std::optional<KeyValues> kv = ParseKeyValues("IS=1e-14 n = 1.5, RS=10m");
  ASSERT_TRUE(kv);
  ASSERT_EQ(kv->size(), 3u);
  EXPECT_EQ((*kv)[0].first, "is");
  EXPECT_DOUBLE_EQ((*kv)[0].second, 1e-14);
  EXPECT_EQ((*kv)[1].first, "n");
  EXPECT_DOUBLE_EQ((*kv)[2].second, 0.01);
  // An empty text is a valid list without pairs, not a fault.
  EXPECT_TRUE(ParseKeyValues("")->empty());
  for (const char* bad : {"IS", "IS=", "=1", "IS=abc", "IS 1", "IS==1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseKeyValues(bad));
  }
}

TEST(ValueWithIc, ValueAndOptionalInitialCondition) {
  auto plain = ParseValueWithIc("10u");
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->value, 10e-6);
  EXPECT_FALSE(plain->ic);
  auto with_ic = ParseValueWithIc("1m ic=-2.5");
  ASSERT_TRUE(with_ic);
  EXPECT_DOUBLE_EQ(with_ic->value, 1e-3);
  EXPECT_DOUBLE_EQ(*with_ic->ic, -2.5);
  // The value must come first, and IC with a number is the one addition accepted.
  for (const char* bad : {"", "IC=1", "1 2", "1 IC", "1 IC=", "1 TC=2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseValueWithIc(bad));
  }
}

// A text longer than one entry continues in entries 2, 3, ...; entry 1 (the
// dependency) and entries 17 to 19 (the instrument's settings) stay untouched.
TEST(ParamText, ChainsAcrossEntriesAroundReservedOnes) {
  // Zeroed so that just the two reserved entries set below hold text before the first write.
  auto c = std::make_unique<AComposant>();
  std::memset(c.get(), 0, sizeof(AComposant));
  host::SetFieldText(c->ADonne[1], u"V1");
  host::SetFieldText(c->ADonne[17], u"12");
  const std::u16string exact16 = u"0123456789abcdef";
  const std::u16string longer = u"PULSE(0 5 0 1n 1n 5u 10u)";  // 25 units
  const std::u16string longest(kParamTextMaxUnits, u'x');
  // All lengths go into the same component, so each write must also replace what the one before
  // left.
  for (const std::u16string& text : {std::u16string(u"1k"), exact16, longer, longest}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()).substr(0, 30));
    ASSERT_TRUE(WriteParamText(*c, text));
    EXPECT_EQ(ReadParamText(*c), text);
    EXPECT_EQ(ReadEntry(*c, 1), u"V1");
    EXPECT_EQ(ReadEntry(*c, 17), u"12");
  }
  // A shorter text after a longer one ends where it should.
  ASSERT_TRUE(WriteParamText(*c, u"2k"));
  EXPECT_EQ(ReadParamText(*c), u"2k");
  // One unit over the limit is refused before anything is written, so the earlier text survives.
  EXPECT_FALSE(WriteParamText(*c, std::u16string(kParamTextMaxUnits + 1, u'y')));
  EXPECT_EQ(ReadParamText(*c), u"2k");
}

}  // namespace
}  // namespace lscomp
