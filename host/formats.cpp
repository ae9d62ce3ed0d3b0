// Read-out formats: engineering-prefixed numbers, simulated time of day, and
// the end-time text back to seconds.
#include "host/formats.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "plat/locale.h"

namespace host {
namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// a x 10^decimals rounded half away from zero, exactly, for a finite a >= 0
// whose scaled value stays below 2^52 (nullopt beyond, or for a value so
// small that the product's error term would be subnormal). The product is
// split into hi + lo exactly (a fused multiply-add gives the error term), so
// the test for a half is made on the true product: 0.0625 at three decimals
// is the tie 62.5 and rounds to 63.
std::optional<uint64_t> ScaledAndRounded(double a, int decimals) {
  const double p = kPowersOfTen[decimals];
  const double hi = a * p;
  if (!(hi < 4503599627370496.0)) return std::nullopt;  // 2^52
  if (hi < 0.25) return 0;                               // far below a half
  if (a < 0x1p-900) return std::nullopt;
  const double lo = std::fma(a, p, -hi);
  const double whole = std::floor(hi);
  // hi - whole is exact, a multiple of hi's last place, as is 0.5 (that place
  // is at most 0.5 below 2^52): a t that is not zero is at least one place
  // away from zero, more than |lo|, and decides alone.
  const double t = (hi - whole) - 0.5;
  const bool up = t != 0 ? t > 0 : lo >= 0;
  return static_cast<uint64_t>(whole) + (up ? 1 : 0);
}

// The decimal digits of 0 .. 99, two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// `n` in decimal, at least `minDigits` digits with leading zeros, written
// backwards so that it ends just before `end`; returns its first unit. Two
// digits a division.
char16_t* DigitsEndingAt(char16_t* end, uint64_t n, int minDigits) {
  char16_t* p = end;
  while (n >= 100) {
    const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    p -= 2;
    p[0] = static_cast<char16_t>(kDigitPairs[pair]);
    p[1] = static_cast<char16_t>(kDigitPairs[pair + 1]);
  }
  if (n >= 10) {
    const std::size_t pair = static_cast<std::size_t>(n) * 2;
    p -= 2;
    p[0] = static_cast<char16_t>(kDigitPairs[pair]);
    p[1] = static_cast<char16_t>(kDigitPairs[pair + 1]);
  } else {
    *--p = static_cast<char16_t>(u'0' + n);
  }
  while (end - p < minDigits) *--p = u'0';
  return p;
}

// Room for any number DigitsEndingAt writes: 20 digits of 2^64 - 1, and the
// widest minimum used.
constexpr int kDecimalRoom = 24;

// Room for a number of the exact path of FixedEndingAt, a sign and a unit:
// integer digits below 2^52 (16), the separator and up to 9 decimals.
constexpr int kFixedRoom = 32;

// The text AppendFixed gives a finite value whose scaled value stays below
// 2^52, written backwards so that it ends just before `end` (kFixedRoom - 1
// units of room before it); returns its first unit, or null when the value
// needs the exact expansion (nothing is written then).
char16_t* FixedEndingAt(char16_t* end, double v, int minInt, int decimals) {
  const std::optional<uint64_t> n = ScaledAndRounded(std::fabs(v), decimals);
  if (!n) return nullptr;
  const uint64_t scale = static_cast<uint64_t>(kPowersOfTen[decimals]);
  char16_t* p = DigitsEndingAt(end, *n % scale, decimals);
  *--p = plat::DecimalSeparator();
  p = DigitsEndingAt(p, *n / scale, minInt);
  if (std::signbit(v) && *n != 0) *--p = u'-';
  return p;
}

// Digits of a finite value with exactly `decimals` decimals, rounded half away
// from zero, with at least `minInt` integer digits, no thousands separator,
// appended to `out`. The rounding works on the exact decimal expansion of the
// double, so a value such as 0.0625 rounds to 0.063 at three decimals.
void AppendFixed(std::u16string& out, double v, int minInt, int decimals) {
  if (std::isnan(v)) {
    out += u"NAN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? u"-INF" : u"INF";
    return;
  }
  char16_t room[kFixedRoom];
  if (const char16_t* first = FixedEndingAt(room + kFixedRoom, v, minInt, decimals)) {
    out.append(first, static_cast<std::size_t>(room + kFixedRoom - first));
    return;
  }
  const bool negative = std::signbit(v);
  const double a = std::fabs(v);
  // Beyond 2^52 or at the bottom of the range: the exact expansion as text.
  // A double of magnitude >= 0.5 has at most 53 fraction digits; smaller ones
  // up to 1074. The expansion printed is then exact.
  const int precision = a >= 0.5 ? 60 : 1100;
  static thread_local char buf[1600];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, a);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
    out += u"NAN";
    return;
  }
  std::string text(buf, static_cast<std::size_t>(n));
  // Integer digits up to the first non-digit (the C library's decimal point,
  // whatever the process locale makes it).
  std::size_t point = 0;
  while (point < text.size() && text[point] >= '0' && text[point] <= '9') ++point;
  std::string intPart = text.substr(0, point);
  std::string frac = point < text.size() ? text.substr(point + 1) : std::string();
  frac.resize(static_cast<std::size_t>(decimals) + 1, '0');
  const bool roundUp = frac[static_cast<std::size_t>(decimals)] >= '5';
  std::string digits = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
  if (roundUp) {
    std::size_t k = digits.size();
    while (k > 0) {
      --k;
      if (digits[k] == '9') {
        digits[k] = '0';
      } else {
        ++digits[k];
        break;
      }
      if (k == 0) digits.insert(digits.begin(), '1');
    }
  }
  std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  // No leading zeros beyond the pattern's minimum.
  std::size_t lead = 0;
  while (lead + 1 < whole.size() && whole[lead] == '0') ++lead;
  whole.erase(0, lead);
  if (static_cast<int>(whole.size()) < minInt) whole.insert(0, static_cast<std::size_t>(minInt) - whole.size(), '0');
  const bool allZero = digits.find_first_not_of('0') == std::string::npos;

  if (negative && !allZero) out += u'-';
  out.append(whole.begin(), whole.end());
  out += plat::DecimalSeparator();
  out.append(fraction.begin(), fraction.end());
}

// v truncated toward zero as an integer of 0 .. hi (negative values give 0),
// clamped while still a double so the conversion never overflows.
int32_t TruncatedField(double v, int32_t hi) {
  const double t = std::trunc(v);
  if (!(t > 0)) return 0;
  if (t >= static_cast<double>(hi)) return hi;
  return static_cast<int32_t>(t);
}

// A field of decimal digits only, or nullopt.
std::optional<int32_t> DecimalField(std::u16string_view s, std::size_t from, std::size_t count) {
  int32_t value = 0;
  for (std::size_t k = from; k < from + count; ++k) {
    const char16_t c = s[k];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The fixed text of d followed by the prefix (0: none), appended at once
// when the value takes the exact integer path.
void AppendFixedWithPrefix(std::u16string& out, double d, int minInt, int decimals, char16_t prefix) {
  char16_t room[kFixedRoom];
  char16_t* end = room + kFixedRoom - 1;
  if (std::isfinite(d)) {
    if (const char16_t* first = FixedEndingAt(end, d, minInt, decimals)) {
      if (prefix != 0) *end++ = prefix;
      out.append(first, static_cast<std::size_t>(end - first));
      return;
    }
  }
  AppendFixed(out, d, minInt, decimals);
  if (prefix != 0) out += prefix;
}

}  // namespace

void AppendMun(std::u16string& out, double r) {
  static constexpr char16_t kPrefixes[] = {0, u'm', u'\u00B5', u'n', u'p', u'f'};
  double d = r;
  for (int k = 0; k < 6; ++k) {
    if (k > 0) d *= 1000.0;
    if (std::fabs(d) > 0.9) {
      AppendFixedWithPrefix(out, d, 3, 3, kPrefixes[k]);
      return;
    }
  }
  // d now holds r x 1e15.
  AppendFixedWithPrefix(out, d, 1, 5, u'f');
}

std::u16string mun(double r) {
  std::u16string text;
  AppendMun(text, r);
  return text;
}

void AppendMmSs(std::u16string& out, double T0) {
  if (!std::isfinite(T0) || T0 < 0) T0 = 0;
  double T1 = T0;
  // Each component is truncated and kept within its field before it becomes
  // an integer: beyond 2^31 - 1 hours the hours stay at their largest value
  // and the rest of the time shows as 59:59:999999.
  const int32_t H = TruncatedField(T0 / 3600.0, INT32_MAX);
  T1 = T1 - static_cast<double>(H) * 3600.0;
  const int32_t M = TruncatedField(T1 / 60.0, 59);
  T1 = T1 - M * 60.0;
  const int32_t S = TruncatedField(T1, 59);
  T1 = T1 - S;
  const int32_t Ms = TruncatedField(T1 * 1000.0, 999);
  const int32_t Mi = TruncatedField(T1 * 1e6, 999999);

  if (H < 24) {
    plat::DateTime when;
    when.hour = H;
    when.minute = M;
    when.second = S;
    when.millisecond = Ms;
    plat::AppendElapsedTime(out, when);
  } else {
    // Beyond a day no time of day exists: hours keep counting.
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(H),
                                static_cast<int>(M), static_cast<int>(S));
    out.append(buf, buf + (n > 0 ? n : 0));
  }
  // ":" and the microseconds in one append.
  char16_t room[kDecimalRoom];
  char16_t* first = DigitsEndingAt(room + kDecimalRoom, static_cast<uint64_t>(Mi), 6);
  *--first = u':';
  out.append(first, static_cast<std::size_t>(room + kDecimalRoom - first));
}

std::u16string MmSs(double T0) {
  std::u16string text;
  AppendMmSs(text, T0);
  return text;
}

std::optional<double> TryFMmSs(std::u16string_view S) {
  if (S.size() < 15) return std::nullopt;
  const auto h = DecimalField(S, 0, 2);
  const auto m = DecimalField(S, 3, 2);
  const auto s = DecimalField(S, 6, 2);
  const auto u = DecimalField(S, 9, 6);
  if (!h || !m || !s || !u) return std::nullopt;
  double d = static_cast<double>(*h * 3600);
  d += static_cast<double>(*m * 60);
  d += static_cast<double>(*s);
  d += static_cast<double>(*u) / 1e6;
  return d;
}

double FMmSs(std::u16string_view S) {
  const std::optional<double> seconds = TryFMmSs(S);
  if (!seconds) throw ConvertError("end time is not of the form hh:mm:ss:uuuuuu");
  return *seconds;
}

}  // namespace host
