// Conversions between the UTF-16 texts of the controls and UTF-8: the
// platform layer's (plat/utf_text.h).
#pragma once

#include <string>
#include <string_view>

#include "plat/utf_text.h"

namespace widgets {

// Invalid sequences become U+FFFD.
inline std::string ToUtf8(std::u16string_view s) { return plat::Utf8FromUtf16(s); }
inline std::u16string FromUtf8(std::string_view s) { return plat::Utf16FromUtf8(s); }

}  // namespace widgets
