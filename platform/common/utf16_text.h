// UTF-8 to UTF-16 conversion shared by the platform layer's backends (not
// part of the layer's interface).
#pragma once

#include <string>
#include <string_view>

namespace plat::common {

// `text` as UTF-16; a malformed or overlong-ended sequence, a surrogate
// code point or one past U+10FFFF becomes one U+FFFD per bad lead byte.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace plat::common
