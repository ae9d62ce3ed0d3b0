// Conversions between UTF-8 (files, the terminal, the layer's narrow
// strings) and UTF-16 (the texts of the host protocol and of the controls):
// the one implementation every layer above uses.
#pragma once

#include <string>
#include <string_view>

#include "plat/types.h"

namespace plat {

// `text` as UTF-16. A malformed sequence (a stray continuation byte, a lead
// byte without its continuation bytes, an overlong form, an encoded
// surrogate, a code point past U+10FFFF) becomes one U+FFFD covering the
// lead byte and the continuation bytes read with it.
PLAT_API std::u16string Utf16FromUtf8(std::string_view text);

// `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
PLAT_API std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace plat
