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

}  // namespace

RegionalFormats CurrentFormats() {
  try {
    std::lock_guard lock(formatsMutex);
    if (overrideFormats) return *overrideFormats;
    if (!userFormats) userFormats = FormatsOfLocale("");
    return *userFormats;
  } catch (...) {
    return kFallback;
  }
}

void SetLocaleOverride(std::optional<RegionalFormats> formats) {
  std::lock_guard lock(formatsMutex);
  overrideFormats = std::move(formats);
}

char16_t DecimalSeparator() { return CurrentFormats().decimalSeparator; }

std::u16string ShortDate(const DateTime& when) { return FormatDateTime(CurrentFormats().shortDateFormat, when); }

std::u16string LongTime(const DateTime& when) { return FormatDateTime(CurrentFormats().longTimeFormat, when); }

}  // namespace plat
