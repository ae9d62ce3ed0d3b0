// Regional formats from the user's POSIX locale, and the local time. (Which
// formats are in use, and the rendering, are in platform/common/.)
#include "plat/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

#include "plat/utf_text.h"

namespace plat {
namespace {

const RegionalFormats kFallback{};

// Plain locales keep the RegionalFormats defaults. With position 0, rfind tests only the start, so
// "C.UTF-8" counts as plain.
bool IsPlainLocale(const char* name) {
  if (name == nullptr) return true;
  std::string n(name);
  return n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

// Name of the locale category as the environment selects it.
std::string EnvironmentCategory(const char* category) {
  // POSIX precedence: LC_ALL overrides the category's own variable, and LANG comes last. An empty
  // variable counts as unset.
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* v = getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

// Returns a copy, because the langinfo string may not outlive freelocale.
std::string Info(locale_t loc, nl_item item) {
  const char* s = nl_langinfo_l(item, loc);
  return s ? s : "";
}

RegionalFormats Read(const std::string& numericName, const std::string& timeName) {
  RegionalFormats out;
  if (!IsPlainLocale(numericName.c_str())) {
    // A locale that is not installed gives a null handle, and the defaults stay.
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, numericName.c_str(), static_cast<locale_t>(0))) {
      std::u16string radix = Utf16FromUtf8(Info(loc, RADIXCHAR));
      // The separator is a single UTF-16 unit; an empty or longer radix leaves the default.
      if (radix.size() == 1) out.decimalSeparator = radix[0];
      freelocale(loc);
    }
  }
  if (!IsPlainLocale(timeName.c_str())) {
    if (locale_t loc = newlocale(LC_TIME_MASK, timeName.c_str(), static_cast<locale_t>(0))) {
      std::string date = Info(loc, D_FMT);
      std::string time = Info(loc, T_FMT);
      // These are strftime patterns, such as "%d.%m.%Y".
      if (!date.empty()) out.shortDateFormat = date;
      if (!time.empty()) out.longTimeFormat = time;
      freelocale(loc);
    }
  }
  return out;
}

}  // namespace

DateTime Now() {
  DateTime out;
  timeval tv{};
  // One clock reading supplies both seconds and milliseconds, so they belong to the same instant.
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm local{};
  if (localtime_r(&secs, &local) == nullptr) return out;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  // Truncates, so 999999 microseconds give 999, never 1000.
  out.millisecond = static_cast<int>(tv.tv_usec / 1000);
  return out;
}

RegionalFormats FormatsOfLocale(const std::string& localeName) {
  try {
    // Numbers and dates may follow different locales here; an explicit name serves both.
    if (localeName.empty()) return Read(EnvironmentCategory("LC_NUMERIC"), EnvironmentCategory("LC_TIME"));
    return Read(localeName, localeName);
  } catch (...) {
    return kFallback;
  }
}

}  // namespace plat
