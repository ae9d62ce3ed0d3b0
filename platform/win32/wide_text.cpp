// Text conversions between UTF-8 (the layer's narrow strings) and the
// Windows API's wide strings, which are UTF-16: the layer's own conversion
// (plat/utf_text.h) with the code units taken as they are.
#include "plat/utf_text.h"
#include "win32_api.h"

namespace plat::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API's wide characters are UTF-16 code units");

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string u = Utf16FromUtf8(text);
  return std::wstring(u.begin(), u.end());
}

std::string Utf8FromWide(std::wstring_view text) {
  const std::u16string u(text.begin(), text.end());
  return Utf8FromUtf16(u);
}

}  // namespace plat::win32
