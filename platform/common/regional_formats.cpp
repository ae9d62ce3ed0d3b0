// The regional formats in use: an override set by the program, or the
// user's locale as the backend reads it (FormatsOfLocale("")), read once;
// and the date and time rendered with them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>

#include "common/tls_model.h"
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

// Counts the changes of the formats in use (written under formatsMutex):
// a thread's own copy of a rendered time, taken at another count, is stale.
std::atomic<uint32_t> formatsChanges{1};

// The long time a thread rendered last, its own copy, so that the read-out
// of every display step appends it without the lock. Plain data, with
// nothing to run when its thread ends; a text too long for it is not kept.
struct ThreadTime {
  uint32_t changes = 0;  // formatsChanges when taken; 0: none
  DateTime when;
  uint32_t length = 0;
  char16_t text[48] = {};
};
constinit thread_local ThreadTime threadTime PLAT_INITIAL_EXEC_TLS;

// The decimal separator of the formats in use, 0 until they are read: the
// read-outs ask for it at every display step, without taking the lock.
// Written under formatsMutex.
std::atomic<char16_t> separatorInUse{0};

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
  formatsChanges.fetch_add(1, std::memory_order_release);
  separatorInUse.store(0, std::memory_order_release);
}

// The read-outs ask for the separator and the time of day at every display
// step: the separator is read without the lock once known, and the time of
// day is appended without a copy of the text.
char16_t DecimalSeparator() {
  const char16_t known = separatorInUse.load(std::memory_order_acquire);
  if (known != 0) [[likely]] return known;
  try {
    std::lock_guard lock(formatsMutex);
    const char16_t separator = FormatsInUse().decimalSeparator;
    separatorInUse.store(separator, std::memory_order_release);
    return separator;
  } catch (...) {
    return kFallback.decimalSeparator;
  }
}

std::u16string ShortDate(const DateTime& when) { return FormatDateTime(CurrentFormats().shortDateFormat, when); }

void AppendLongTime(std::u16string& out, const DateTime& when) {
  ThreadTime& mine = threadTime;
  if (mine.changes == formatsChanges.load(std::memory_order_acquire) && SameFields(mine.when, when)) [[likely]] {
    out.append(mine.text, mine.length);
    return;
  }
  try {
    std::lock_guard lock(formatsMutex);
    if (!lastLongTime.valid || !SameFields(lastLongTime.when, when)) {
      std::u16string text = FormatDateTime(FormatsInUse().longTimeFormat, when);
      lastLongTime.valid = false;  // until the text below is in place
      lastLongTime.text = std::move(text);
      lastLongTime.when = when;
      lastLongTime.valid = true;
    }
    out += lastLongTime.text;
    const std::u16string& text = lastLongTime.text;
    if (text.size() <= std::size(mine.text)) {
      std::copy(text.begin(), text.end(), mine.text);
      mine.length = static_cast<uint32_t>(text.size());
      mine.when = when;
      mine.changes = formatsChanges.load(std::memory_order_relaxed);
    } else {
      mine.changes = 0;
    }
  } catch (...) {
    out += FormatDateTime(kFallback.longTimeFormat, when);
  }
}

std::u16string LongTime(const DateTime& when) {
  std::u16string text;
  AppendLongTime(text, when);
  return text;
}

}  // namespace plat
