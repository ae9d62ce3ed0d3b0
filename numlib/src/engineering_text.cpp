/*
 * Formats a number by rounding it to three significant digits, splitting off a power of 1000 and
 * printing what is left with that power's prefix. The rounding comes before the choice of prefix
 * because it can carry the number into the next group.
 */
#include "numlib/src/engineering_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace numlib {
namespace {

constexpr int kSignificantDigits = 3;
// Prefixes from 1e-24 to 1e24 in steps of 10^3; index 8 is no prefix.
constexpr std::array<char16_t, 17> kPrefixes = {u'y', u'z', u'a', u'f', u'p', u'n', u'\u00B5', u'm', 0,
                                                u'k', u'M', u'G', u'T', u'P', u'E', u'Z', u'Y'};
constexpr int kNoPrefix = 8;

std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

// Fixed-point text of a mantissa in [1, 1000) with kSignificantDigits
// significant digits and no trailing zeros.
std::string MantissaText(double mantissa) {
  const int intDigits = mantissa >= 100.0 ? 3 : mantissa >= 10.0 ? 2 : 1;
  const int decimals = kSignificantDigits - intDigits;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, mantissa);
  std::string text(buf);
  // Zeros are dropped only behind a point: 47.0 becomes 47, while 100, printed without decimals,
  // keeps its zeros.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

std::u16string EngineeringText(double value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"Inf" : u"-Inf";
  if (value == 0.0) return u"0";
  const bool negative = value < 0;
  double magnitude = std::fabs(value);
  // Round to the significant digits first, so that 999.7 becomes 1k.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  // For 999.7 the exponent is 2 and the scale 1, so the magnitude rounds to 1000; the exponent
  // taken again is 3.
  const double scale = std::pow(10.0, exponent - (kSignificantDigits - 1));
  magnitude = std::round(magnitude / scale) * scale;
  // The small offset keeps a logarithm that lands a hair below a whole number from dropping to the
  // exponent beneath.
  exponent = static_cast<int>(std::floor(std::log10(magnitude) + 1e-12));
  // Integer division truncates towards zero, so negative exponents are rounded down by hand: 0.5
  // has exponent -1, group -1 and mantissa 500, giving 500m.
  int group = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
  const int prefix = kNoPrefix + group;
  std::u16string out = negative ? u"-" : u"";
  if (prefix < 0 || prefix >= static_cast<int>(kPrefixes.size())) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*g", kSignificantDigits, magnitude);
    return out + Ascii(buf);
  }
  double mantissa = magnitude / std::pow(10.0, 3 * group);
  if (mantissa < 1.0) mantissa = 1.0;  // guards against pow's last-bit error
  out += Ascii(MantissaText(mantissa).c_str());
  if (kPrefixes[prefix] != 0) out.push_back(kPrefixes[prefix]);
  return out;
}

void WriteEngineeringText(double value, char16_t* buffer, int32_t units) {
  if (buffer == nullptr || units < 1) return;
  const std::u16string text = EngineeringText(value);
  const std::size_t n = text.size() < static_cast<std::size_t>(units - 1) ? text.size()
                                                                          : static_cast<std::size_t>(units - 1);
  for (std::size_t k = 0; k < n; ++k) buffer[k] = text[k];
  buffer[n] = u'\0';
}

}  // namespace numlib
