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

// `n` in decimal, at least `minDigits` digits with leading zeros, appended.
// The digits are written from the end of a local buffer and appended at once.
void AppendDecimal(std::u16string& out, uint64_t n, int minDigits) {
  constexpr int kRoom = 24;  // 20 digits of 2^64 - 1, and the widest minimum used
  char16_t digits[kRoom];
  int first = kRoom;
  do {
    digits[--first] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (kRoom - first < minDigits) digits[--first] = u'0';
  out.append(digits + first, static_cast<std::size_t>(kRoom - first));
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
  const bool negative = std::signbit(v);
  const double a = std::fabs(v);
  if (const std::optional<uint64_t> n = ScaledAndRounded(a, decimals)) {
    const uint64_t scale = static_cast<uint64_t>(kPowersOfTen[decimals]);
    if (negative && *n != 0) out += u'-';
    AppendDecimal(out, *n / scale, minInt);
    out += plat::DecimalSeparator();
    AppendDecimal(out, *n % scale, decimals);
    return;
  }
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

// A field of 0 .. 999999 as six digits, appended.
void AppendSixDigits(std::u16string& out, int32_t value) {
  AppendDecimal(out, static_cast<uint64_t>(value), 6);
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

}  // namespace

void AppendMun(std::u16string& out, double r) {
  static constexpr const char16_t* kPrefixes[] = {u"", u"m", u"\u00B5", u"n", u"p", u"f"};
  double d = r;
  for (int k = 0; k < 6; ++k) {
    if (k > 0) d *= 1000.0;
    if (std::fabs(d) > 0.9) {
      AppendFixed(out, d, 3, 3);
      out += kPrefixes[k];
      return;
    }
  }
  // d now holds r x 1e15.
  AppendFixed(out, d, 1, 5);
  out += u'f';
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
    plat::AppendLongTime(out, when);
  } else {
    // Beyond a day no time of day exists: hours keep counting.
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(H),
                                static_cast<int>(M), static_cast<int>(S));
    out.append(buf, buf + (n > 0 ? n : 0));
  }
  out += u':';
  AppendSixDigits(out, Mi);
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
