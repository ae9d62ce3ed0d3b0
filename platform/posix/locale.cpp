// Regional formats from the user's POSIX locale, and the local time.
#include "plat/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <mutex>

namespace plat {
namespace {

const RegionalFormats kFallback{};

// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string Widen(const std::string& s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      len = 0;
    }
    if (len == 0 || i + len > s.size()) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

bool IsPlainLocale(const char* name) {
  if (name == nullptr) return true;
  std::string n(name);
  return n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

// Name of the locale category as the environment selects it.
std::string EnvironmentCategory(const char* category) {
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* v = getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

std::string Info(locale_t loc, nl_item item) {
  const char* s = nl_langinfo_l(item, loc);
  return s ? s : "";
}

RegionalFormats Read(const std::string& numericName, const std::string& timeName) {
  RegionalFormats out;
  if (!IsPlainLocale(numericName.c_str())) {
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, numericName.c_str(), static_cast<locale_t>(0))) {
      std::u16string radix = Widen(Info(loc, RADIXCHAR));
      if (radix.size() == 1) out.decimalSeparator = radix[0];
      freelocale(loc);
    }
  }
  if (!IsPlainLocale(timeName.c_str())) {
    if (locale_t loc = newlocale(LC_TIME_MASK, timeName.c_str(), static_cast<locale_t>(0))) {
      std::string date = Info(loc, D_FMT);
      std::string time = Info(loc, T_FMT);
      if (!date.empty()) out.shortDateFormat = date;
      if (!time.empty()) out.longTimeFormat = time;
      freelocale(loc);
    }
  }
  return out;
}

std::mutex formatsMutex;
std::optional<RegionalFormats> overrideFormats;
std::optional<RegionalFormats> environmentFormats;

void Append2(std::string& out, int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  out += buf;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Day of the week, 0 = Sunday (Sakamoto's method).
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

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

DateTime Now() {
  DateTime out;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm local{};
  if (localtime_r(&secs, &local) == nullptr) return out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.millisecond = static_cast<int>(tv.tv_usec / 1000);
  return out;
}

RegionalFormats FormatsOfLocale(const std::string& localeName) {
  try {
    if (localeName.empty()) return Read(EnvironmentCategory("LC_NUMERIC"), EnvironmentCategory("LC_TIME"));
    return Read(localeName, localeName);
  } catch (...) {
    return kFallback;
  }
}

RegionalFormats CurrentFormats() {
  try {
    std::lock_guard lock(formatsMutex);
    if (overrideFormats) return *overrideFormats;
    if (!environmentFormats) environmentFormats = FormatsOfLocale("");
    return *environmentFormats;
  } catch (...) {
    return kFallback;
  }
}

void SetLocaleOverride(std::optional<RegionalFormats> formats) {
  std::lock_guard lock(formatsMutex);
  overrideFormats = std::move(formats);
}

char16_t DecimalSeparator() { return CurrentFormats().decimalSeparator; }

std::u16string ShortDate(const DateTime& when) {
  return FormatDateTime(CurrentFormats().shortDateFormat, when);
}

std::u16string LongTime(const DateTime& when) {
  return FormatDateTime(CurrentFormats().longTimeFormat, when);
}

std::u16string FormatDateTime(const std::string& pattern, const DateTime& raw) {
  try {
    const DateTime t = Clamp(raw);
    std::string out;
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] != '%' || i + 1 >= pattern.size()) {
        out += pattern[i];
        continue;
      }
      char c = pattern[++i];
      // Skip glibc's flag and alternative-form modifiers (%-d, %Ey, %Od).
      while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') &&
             i + 1 < pattern.size()) {
        c = pattern[++i];
      }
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
        default: out += '%', out += c; break;
      }
    }
    return Widen(out);
  } catch (...) {
    return {};
  }
}

}  // namespace plat
