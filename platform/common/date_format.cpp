// Rendering of dates and times with strftime-style patterns (names of months
// and days, and AM/PM, in English), the same on every system: the backends
// only choose the patterns.
#include <algorithm>
#include <cstdio>

#include "plat/utf_text.h"
#include "plat/locale.h"

namespace plat {
namespace {

// Two digits at least, as "%02d".
void Append2(std::string& out, int v) {
  // FormatDateTime passes clamped fields, or parts of the year, all within 0 to 99, so its calls
  // take this branch.
  if (v >= 0 && v < 100) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  out += buf;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Day of the week, 0 = Sunday (Sakamoto's method).
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the previous year, which puts the leap day at the
  // year's end. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 is 5,
  // Friday.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Keeps the month valid as an index into the name and weekday tables and the numbers within their
// printed widths. The day is not checked against the month, so 31 February stays as given. Second
// 60 is allowed for a leap second.
DateTime Clamp(DateTime t) {
  t.year = std::clamp(t.year, 1, 9999);
  t.month = std::clamp(t.month, 1, 12);
  t.day = std::clamp(t.day, 1, 31);
  t.hour = std::clamp(t.hour, 0, 23);
  t.minute = std::clamp(t.minute, 0, 59);
  t.second = std::clamp(t.second, 0, 60);
  t.millisecond = std::clamp(t.millisecond, 0, 999);
  return t;
}

}  // namespace

std::u16string FormatDateTime(const std::string& pattern, const DateTime& raw) {
  try {
    const DateTime t = Clamp(raw);
    std::string out;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    for (size_t i = 0; i < pattern.size(); ++i) {
      // A percent sign at the very end has no conversion after it and is copied as text.
      if (pattern[i] != '%' || i + 1 >= pattern.size()) {
        out += pattern[i];
        continue;
      }
      char c = pattern[++i];
      // Skip glibc's flag and alternative-form modifiers (%-d, %Ey, %Od).
      while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') &&
             i + 1 < pattern.size()) {
        // The modifiers have no effect on the output: "%-d" on the 5th still gives "05". When the
        // pattern ends on a modifier, that character itself becomes the conversion and reaches the
        // default case.
        c = pattern[++i];
      }
      // Enough for the longest number written here, a four-digit year and its terminator.
      char buf[16];
      switch (c) {
        case 'd': Append2(out, t.day); break;
        case 'e': std::snprintf(buf, sizeof buf, "%2d", t.day), out += buf; break;
        case 'm': Append2(out, t.month); break;
        case 'Y': std::snprintf(buf, sizeof buf, "%04d", t.year), out += buf; break;
        case 'y': Append2(out, t.year % 100); break;
        case 'C': Append2(out, t.year / 100); break;
        case 'H': Append2(out, t.hour); break;
        case 'k': std::snprintf(buf, sizeof buf, "%2d", t.hour), out += buf; break;
        case 'I': Append2(out, hour12); break;
        case 'l': std::snprintf(buf, sizeof buf, "%2d", hour12), out += buf; break;
        case 'M': Append2(out, t.minute); break;
        case 'S': Append2(out, t.second); break;
        case 'p': out += t.hour < 12 ? "AM" : "PM"; break;
        case 'P': out += t.hour < 12 ? "am" : "pm"; break;
        // The English abbreviations are the first three letters of the full names, as "Sep".
        case 'b': case 'h': out += std::string(kMonths[t.month - 1], 3); break;
        case 'B': out += kMonths[t.month - 1]; break;
        case 'a': out += std::string(kDays[Weekday(t.year, t.month, t.day)], 3); break;
        case 'A': out += kDays[Weekday(t.year, t.month, t.day)]; break;
        case 'T': Append2(out, t.hour), out += ':', Append2(out, t.minute), out += ':', Append2(out, t.second); break;
        case 'R': Append2(out, t.hour), out += ':', Append2(out, t.minute); break;
        case 'r':
          Append2(out, hour12), out += ':', Append2(out, t.minute), out += ':', Append2(out, t.second);
          out += t.hour < 12 ? " AM" : " PM";
          break;
        case 'D': Append2(out, t.month), out += '/', Append2(out, t.day), out += '/', Append2(out, t.year % 100); break;
        case 'F':
          std::snprintf(buf, sizeof buf, "%04d", t.year), out += buf;
          out += '-', Append2(out, t.month), out += '-', Append2(out, t.day);
          break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '%': out += '%'; break;
        // An unknown conversion stays visible in the text, though without any modifiers skipped
        // before it: "%EQ" gives "%Q".
        default: out += '%', out += c; break;
      }
    }
    // The text is built as UTF-8, so literal characters of the pattern pass through byte by byte
    // and are converted once at the end.
    return Utf16FromUtf8(out);
  } catch (...) {
    // A failure, such as running out of memory, gives an empty text instead of an exception.
    return {};
  }
}

}  // namespace plat
