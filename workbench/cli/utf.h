// Conversions between the UTF-16 texts of the host protocol and the UTF-8
// of files and the terminal.
#pragma once

#include <string>
#include <string_view>

namespace wb {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Malformed bytes become U+FFFD.
std::u16string ToUtf16(std::string_view text);

}  // namespace wb
