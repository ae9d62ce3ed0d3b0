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

// A time rendered last, under formatsMutex, for the next call with the same
// fields. Forgotten when the formats change.
struct RenderedTime {
  bool valid = false;
  DateTime when;
  std::u16string text;
  std::string pattern;     // the pattern of its kind, made from the formats in use
  uint32_t patternOf = 0;  // formatsChanges when it was made; 0: none
};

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

// The kinds of time rendered, each with its own kept texts.
enum TimeKind { kTimeOfDay = 0, kElapsed = 1, kTimeKinds = 2 };

RenderedTime lastRendered[kTimeKinds];
constinit thread_local ThreadTime threadTimes[kTimeKinds] PLAT_INITIAL_EXEC_TLS;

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
  for (RenderedTime& last : lastRendered) last.valid = false;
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

namespace {


// Appends `when` rendered as `kind` with the formats in use, through the
// kept texts: the read-out of the simulated time asks for it at every display
// step, mostly with the fields of the step before.
void AppendTime(std::u16string& out, const DateTime& when, TimeKind kind) {
  ThreadTime& mine = threadTimes[kind];
  if (mine.changes == formatsChanges.load(std::memory_order_acquire) && SameFields(mine.when, when)) [[likely]] {
    out.append(mine.text, mine.length);
    return;
  }
  try {
    std::lock_guard lock(formatsMutex);
    RenderedTime& last = lastRendered[kind];
    if (!last.valid || !SameFields(last.when, when)) {
      // The pattern once for each change of the formats, not at every step.
      const uint32_t changes = formatsChanges.load(std::memory_order_relaxed);
      if (last.patternOf != changes) {
        const std::string& format = FormatsInUse().longTimeFormat;
        last.pattern = kind == kElapsed ? ElapsedTimePattern(format) : format;
        last.patternOf = changes;
      }
      std::u16string text = FormatDateTime(last.pattern, when);
      last.valid = false;  // until the text below is in place
      last.text = std::move(text);
      last.when = when;
      last.valid = true;
    }
    out += last.text;
    const std::u16string& text = last.text;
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

}  // namespace

std::string ElapsedTimePattern(const std::string& longTimeFormat) {
  std::string out;
  bool skipBlank = false;  // a marker was left out at the start: the blank after it goes too
  for (std::size_t i = 0; i < longTimeFormat.size(); ++i) {
    const char c = longTimeFormat[i];
    if (c != '%' || i + 1 == longTimeFormat.size()) {
      if (!(skipBlank && c == ' ')) out += c;
      skipBlank = false;
      continue;
    }
    const char conversion = longTimeFormat[++i];
    skipBlank = false;
    switch (conversion) {
      case 'I': out += "%H"; break;
      case 'r': out += "%H:%M:%S"; break;
      case 'p':
        // The AM/PM marker with the blank that parts it from the time.
        if (!out.empty() && out.back() == ' ') {
          out.pop_back();
        } else {
          skipBlank = true;
        }
        break;
      default:
        out += '%';
        out += conversion;
    }
  }
  return out;
}

void AppendLongTime(std::u16string& out, const DateTime& when) { AppendTime(out, when, kTimeOfDay); }

void AppendElapsedTime(std::u16string& out, const DateTime& when) { AppendTime(out, when, kElapsed); }

std::u16string LongTime(const DateTime& when) {
  std::u16string text;
  AppendLongTime(text, when);
  return text;
}

}  // namespace plat
