/*
 * Turns measured currents into summary figures and CSV rows, and cuts text out of run lines. Stats
 * feeds a list through the same RunningStats that takes samples one at a time, so both ways give
 * the same figures. SampleRow wraps FormatSampleRow, which writes into the caller's buffer.
 * RunLineReport and RunLineStep read the two sides of the '*' in a run line.
 */
#include "workbench/outputs/run_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace wb {
namespace {

std::string Engineering(double v, const char* unit, const char* format) {
  static const struct {
    double scale;
    const char* prefix;
  } kPrefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  const double a = std::fabs(v);
  for (const auto& p : kPrefixes) {
    // The factor lifts a value just under a unit into it: 0.99999996 A prints with "%.4f" as
    // "1.0000 A", not "1000.0000 mA". Zero passes no threshold, so it ends at the last entry and
    // is printed without a prefix.
    if (a >= p.scale * 0.9999995 || p.scale == 1e-15) {
      char buf[64];
      std::snprintf(buf, sizeof buf, format, a == 0 ? 0.0 : v / p.scale, a == 0 ? "" : p.prefix, unit);
      return buf;
    }
  }
  return "0";
}

}  // namespace

void RunningStats::Add(double c) {
  // The first sample replaces the initial zeros; otherwise currents of 2 and 5 would report a
  // minimum of 0.
  if (count_ == 0) min_ = max_ = c;
  min_ = std::fmin(min_, c);
  max_ = std::fmax(max_, c);
  sum_ += c;
  squares_ += c * c;
  ++count_;
}

CurrentStats RunningStats::Figures() const {
  CurrentStats s;
  if (count_ == 0) return s;
  s.min = min_;
  s.max = max_;
  s.mean = sum_ / static_cast<double>(count_);
  // Currents 3 and 4 sum their squares to 25, so the rms is sqrt(12.5), about 3.54, beside a mean
  // of 3.5.
  s.rms = std::sqrt(squares_ / static_cast<double>(count_));
  return s;
}

CurrentStats Stats(const std::vector<Sample>& samples) {
  RunningStats r;
  for (const Sample& x : samples) r.Add(x.current);
  return r.Figures();
}

// The same text as printf's "%lld,%.17g,%.9g\n", by std::to_chars (several
// times faster, and a long run writes one row per display step).
size_t FormatSampleRow(const Sample& s, char (&buf)[kSampleRowBytes]) {
  // One byte is held back for the closing zero.
  char* const end = buf + sizeof buf - 1;
  char* p = buf;
  auto put = [&](std::to_chars_result r) { return r.ec == std::errc() ? r.ptr : nullptr; };
  p = put(std::to_chars(p, end, static_cast<long long>(s.step)));
  // A number ending exactly at `end` leaves no room for the separator, so that counts as failure
  // too; 0 means no row.
  if (p == nullptr || p == end) return 0;
  *p++ = ',';
  p = put(std::to_chars(p, end, s.time, std::chars_format::general, 17));
  if (p == nullptr || p == end) return 0;
  *p++ = ',';
  p = put(std::to_chars(p, end, static_cast<double>(s.current), std::chars_format::general, 9));
  if (p == nullptr || p == end) return 0;
  *p++ = '\n';
  *p = '\0';
  return static_cast<size_t>(p - buf);
}

std::string SampleRow(const Sample& s) {
  char buf[kSampleRowBytes];
  return std::string(buf, FormatSampleRow(s, buf));
}

namespace {

// Whether a word is a time of day such as "17:06:07" or "5:06:07.25".
bool IsClockWord(std::u16string_view w) {
  bool colon = false;
  for (char16_t c : w) {
    if (c == u':') colon = true;
    else if (!(c >= u'0' && c <= u'9') && c != u'.') return false;
  }
  // Without a colon a plain number such as "12.5" would pass as a time.
  return colon;
}

}  // namespace

std::u16string RunLineReport(const std::u16string& line, const std::u16string& caption) {
  const std::u16string marker = u"*" + caption + u":";
  const size_t at = line.find(marker);
  if (at == std::u16string::npos) return {};
  std::u16string text = line.substr(at + marker.size());
  // The line ends with a blank and the time of day, which the regional
  // format may write in two words ("5:06:07 PM").
  size_t blank = text.rfind(u' ');
  if (blank == std::u16string::npos) return text;
  const std::u16string last = text.substr(blank + 1);
  text.resize(blank);
  // For "1 mA 5:06:07 PM" the first cut removes "PM", which is no clock word, and the second
  // removes "5:06:07", leaving "1 mA". After "1 mA 17:06:07" one cut is enough, and a measured
  // value is not touched.
  if (!IsClockWord(last)) {
    blank = text.rfind(u' ');
    if (blank != std::u16string::npos && IsClockWord(std::u16string_view(text).substr(blank + 1))) text.resize(blank);
  }
  return text;
}

std::u16string RunLineStep(const std::u16string& line) {
  // "0132;<library>;<time>*...": between the second ';' and the '*'.
  const size_t first = line.find(u';');
  // A failed search hands its npos on, so one test after the last search covers all three.
  const size_t second = first == std::u16string::npos ? first : line.find(u';', first + 1);
  const size_t star = second == std::u16string::npos ? second : line.find(u'*', second + 1);
  if (star == std::u16string::npos) return {};
  return line.substr(second + 1, star - second - 1);
}

std::string EngineeringSeconds(double s) { return Engineering(s, "s", "%.4g %s%s"); }
std::string EngineeringAmperes(double a) { return Engineering(a, "A", "%.4f %s%s"); }

}  // namespace wb
