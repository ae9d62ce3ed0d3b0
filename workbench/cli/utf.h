// Conversions between the UTF-16 texts of the host protocol and the UTF-8
// of files and the terminal: the platform layer's (plat/utf_text.h).
#pragma once

#include <string>
#include <string_view>

#include "plat/utf_text.h"

namespace wb {

// Unpaired surrogates become U+FFFD.
inline std::string ToUtf8(std::u16string_view text) { return plat::Utf8FromUtf16(text); }
// Malformed bytes become U+FFFD.
inline std::u16string ToUtf16(std::string_view text) { return plat::Utf16FromUtf8(text); }

}  // namespace wb
