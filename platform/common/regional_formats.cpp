// The regional formats in use: an override set by the program, or the
// user's locale as the backend reads it (FormatsOfLocale("")), read once;
// and the date and time rendered with them.
#include <mutex>

#include "plat/locale.h"

namespace plat {
namespace {

const RegionalFormats kFallback{};

std::mutex formatsMutex;
std::optional<RegionalFormats> overrideFormats;
std::optional<RegionalFormats> userFormats;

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
    return FormatDateTime(FormatsInUse().longTimeFormat, when);
  } catch (...) {
    return FormatDateTime(kFallback.longTimeFormat, when);
  }
}

}  // namespace plat
