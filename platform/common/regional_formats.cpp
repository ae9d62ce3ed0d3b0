// The regional formats in use: an override set by the program, or the
// user's locale as the backend reads it (FormatsOfLocale("")), read once;
// and the date and time rendered with them.
#include <mutex>
#include <string>

#include "plat/locale.h"

namespace plat {
namespace {

const RegionalFormats kFallback{};

std::mutex formatsMutex;
std::optional<RegionalFormats> overrideFormats;
std::optional<RegionalFormats> userFormats;

// The long time rendered last, under formatsMutex, for the next call with
// the same fields: the read-out of the simulated time asks for the time of
// day at every display step, mostly the same as at the step before.
// Forgotten when the formats change.
struct RenderedTime {
  bool valid = false;
  DateTime when;
  std::u16string text;
};
RenderedTime lastLongTime;

bool SameFields(const DateTime& a, const DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second && a.millisecond == b.millisecond;
}

// The formats in use, under formatsMutex (held by the caller).
const RegionalFormats& FormatsInUse() {
  if (overrideFormats) return *overrideFormats;
  if (!userFormats) userFormats = FormatsOfLocale("");
  return *userFormats;
}

}  // namespace

RegionalFormats CurrentFormats() {
  try {
    std::lock_guard lock(formatsMutex);
    return FormatsInUse();
  } catch (...) {
    return kFallback;
  }
}

void SetLocaleOverride(std::optional<RegionalFormats> formats) {
  std::lock_guard lock(formatsMutex);
  overrideFormats = std::move(formats);
  lastLongTime.valid = false;
}

// The read-outs ask for the separator and the time of day at every display
// step: they read the one field they need without copying the patterns.
char16_t DecimalSeparator() {
  try {
    std::lock_guard lock(formatsMutex);
    return FormatsInUse().decimalSeparator;
  } catch (...) {
    return kFallback.decimalSeparator;
  }
}

std::u16string ShortDate(const DateTime& when) { return FormatDateTime(CurrentFormats().shortDateFormat, when); }

std::u16string LongTime(const DateTime& when) {
  try {
    std::lock_guard lock(formatsMutex);
    if (lastLongTime.valid && SameFields(lastLongTime.when, when)) return lastLongTime.text;
    std::u16string text = FormatDateTime(FormatsInUse().longTimeFormat, when);
    lastLongTime.valid = false;  // until the copy below is made
    lastLongTime.text = text;
    lastLongTime.when = when;
    lastLongTime.valid = true;
    return text;
  } catch (...) {
    return FormatDateTime(kFallback.longTimeFormat, when);
  }
}

}  // namespace plat
