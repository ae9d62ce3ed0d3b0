// Regional formats of the user's locale and the current date and time.
//
// The formats come from the user's locale, read once and cached: on POSIX
// systems the environment's LC_NUMERIC and LC_TIME (LC_ALL and LANG as
// usual), on Windows the user's default locale. When the locale is the
// plain C/POSIX one, or gives no format, the fallbacks are '.', "%d/%m/%Y"
// and the 24-hour "%H:%M:%S".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plat/types.h"

namespace plat {

struct DateTime {
  int year = 1970;       // e.g. 2026
  int month = 1;         // 1..12
  int day = 1;           // 1..31
  int hour = 0;          // 0..23
  int minute = 0;        // 0..59
  int second = 0;        // 0..59 (60 for a leap second)
  int millisecond = 0;   // 0..999
};

// The formats in use. Patterns use the strftime conversions (%d %m %Y %y
// %H %I %M %S %p %e %b %B %a %A %T %R %D %F %r %%).
struct RegionalFormats {
  char16_t decimalSeparator = u'.';
  std::string shortDateFormat = "%d/%m/%Y";
  std::string longTimeFormat = "%H:%M:%S";
};

// [any thread] Local date and time now.
PLAT_API DateTime Now();

// [any thread] The formats in use: the override if one is set, otherwise the
// user's locale.
PLAT_API RegionalFormats CurrentFormats();

// [any thread] Formats of the named locale ("" = the user's environment);
// the fallbacks where the locale is C/POSIX, unknown, or gives nothing.
PLAT_API RegionalFormats FormatsOfLocale(const std::string& localeName);

// [any thread, normally tests] Replaces the user's formats by `formats`
// until called again with nullopt.
PLAT_API void SetLocaleOverride(std::optional<RegionalFormats> formats);

// [any thread] The decimal separator in use.
PLAT_API char16_t DecimalSeparator();
// [any thread] The date rendered in the short date format in use.
PLAT_API std::u16string ShortDate(const DateTime& when);
// [any thread] The time of day rendered in the long time format in use.
PLAT_API std::u16string LongTime(const DateTime& when);
// [any thread] The same, appended to `out`.
PLAT_API void AppendLongTime(std::u16string& out, const DateTime& when);
// [any thread] The hours, minutes and seconds of a span of time (hours below
// 24) in the long time format in use made a 24-hour one (ElapsedTimePattern),
// appended to `out`: a 12-hour format would show a span of 0 s as "12:00:00 AM".
PLAT_API void AppendElapsedTime(std::u16string& out, const DateTime& when);
// [any thread] A long time format for spans of time: its 12-hour hours (%I,
// and those of %r) become 24-hour ones and its AM/PM marker (%p) is left out
// with the blank that parts it from the time; the separators stay.
PLAT_API std::string ElapsedTimePattern(const std::string& longTimeFormat);

// [any thread] Renders `when` with a strftime-style pattern (names of
// months and days, and AM/PM, in English). Out-of-range fields are clamped.
PLAT_API std::u16string FormatDateTime(const std::string& pattern, const DateTime& when);

}  // namespace plat
