// Conversions between the UTF-16 texts of the controls and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace widgets {

// Invalid sequences become U+FFFD.
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

}  // namespace widgets
