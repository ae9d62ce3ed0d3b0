// Regional formats from the Windows locale (GetLocaleInfoEx), and the local
// time (GetLocalTime).
//
// Windows describes dates and times with pictures ("dd.MM.yyyy", "h:mm:ss tt");
// they are turned into the layer's strftime-style patterns. Numeric fields
// are always rendered with two digits ("d" and "dd" both become %d), as the
// POSIX locales give them, so that dates and times keep a fixed width.
#include "plat/locale.h"

#include <iterator>

#include "win32_api.h"

namespace plat {
namespace {

const RegionalFormats kFallback{};

// The strftime conversion for a run of `count` letters `letter`; "" drops it.
std::string Conversion(wchar_t letter, size_t count) {
  switch (letter) {
    case L'd': return count <= 2 ? "%d" : count == 3 ? "%a" : "%A";
    case L'M': return count <= 2 ? "%m" : count == 3 ? "%b" : "%B";
    case L'y': return count <= 2 ? "%y" : "%Y";
    case L'h': return "%I";
    case L'H': return "%H";
    case L'm': return "%M";
    case L's': return "%S";
    case L't': return "%p";
    case L'g': return "";  // era: not shown
    default: return {};
  }
}

bool IsPictureLetter(wchar_t c) {
  return c == L'd' || c == L'M' || c == L'y' || c == L'h' || c == L'H' || c == L'm' || c == L's' ||
         c == L't' || c == L'g';
}

void AppendLiteral(std::string& out, std::wstring_view text) {
  for (char c : win32::Utf8FromWide(text)) {
    if (c == '%') out += '%';
    out += c;
  }
}

// A Windows date or time picture as a strftime-style pattern.
std::string PatternOfPicture(const std::wstring& picture) {
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const wchar_t c = picture[i];
    if (c == L'\'') {
      // Quoted text; '' inside or outside quotes is one quote mark.
      size_t j = i + 1;
      std::wstring literal;
      while (j < picture.size()) {
        if (picture[j] == L'\'') {
          if (j + 1 < picture.size() && picture[j + 1] == L'\'') {
            literal += L'\'';
            j += 2;
            continue;
          }
          break;
        }
        literal += picture[j++];
      }
      if (j == i + 1 && j < picture.size()) literal = L"'";  // '' alone
      AppendLiteral(out, literal);
      i = j + 1;
      continue;
    }
    if (IsPictureLetter(c)) {
      size_t j = i;
      while (j < picture.size() && picture[j] == c) ++j;
      out += Conversion(c, j - i);
      i = j;
      continue;
    }
    AppendLiteral(out, std::wstring_view(&picture[i], 1));
    ++i;
  }
  return out;
}

std::wstring Info(const wchar_t* locale, LCTYPE type) {
  wchar_t buffer[128];
  const int n = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
  if (n <= 1) return {};
  return std::wstring(buffer, static_cast<size_t>(n - 1));  // without the terminator
}

// The formats of a Windows locale (nullptr: the user's).
RegionalFormats Read(const wchar_t* locale) {
  RegionalFormats out;
  const std::wstring decimal = Info(locale, LOCALE_SDECIMAL);
  if (decimal.size() == 1) out.decimalSeparator = static_cast<char16_t>(decimal[0]);
  const std::string date = PatternOfPicture(Info(locale, LOCALE_SSHORTDATE));
  const std::string time = PatternOfPicture(Info(locale, LOCALE_STIMEFORMAT));
  if (!date.empty()) out.shortDateFormat = date;
  if (!time.empty()) out.longTimeFormat = time;
  return out;
}

bool IsPlainLocale(const std::string& n) {
  return n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

// "de_DE.UTF-8@euro" or "de-DE" as the Windows locale name "de-DE".
std::wstring WindowsLocaleName(const std::string& name) {
  std::string n = name.substr(0, name.find_first_of(".@"));
  for (char& c : n) {
    if (c == '_') c = '-';
  }
  return win32::WideFromUtf8(n);
}

}  // namespace

DateTime Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  DateTime out;
  out.year = local.wYear;
  out.month = local.wMonth;
  out.day = local.wDay;
  out.hour = local.wHour;
  out.minute = local.wMinute;
  out.second = local.wSecond;
  out.millisecond = local.wMilliseconds;
  return out;
}

RegionalFormats FormatsOfLocale(const std::string& localeName) {
  try {
    if (localeName.empty()) return Read(LOCALE_NAME_USER_DEFAULT);
    if (IsPlainLocale(localeName)) return kFallback;
    const std::wstring name = WindowsLocaleName(localeName);
    if (name.empty() || !IsValidLocaleName(name.c_str())) return kFallback;
    return Read(name.c_str());
  } catch (...) {
    return kFallback;
  }
}

}  // namespace plat
