// File-system paths from and to the layer's UTF-8 strings. A path made from
// a plain narrow string, and a path's string(), use the system's narrow
// encoding, which on Windows is the ANSI code page and not UTF-8: a file
// name that the code page cannot spell comes out as '?' or as other
// characters. Every path of a UTF-8 name goes through these, with the text
// conversion of plat/utf_text.h; on POSIX the bytes are taken as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "plat/utf_text.h"

namespace plat {

// [any thread] The path named by the UTF-8 text `name`. Where paths are
// UTF-16, a malformed sequence becomes U+FFFD (as in Utf16FromUtf8).
inline std::filesystem::path PathFromUtf8(std::string_view name) {
  using Unit = std::filesystem::path::value_type;
  if constexpr (std::is_same_v<Unit, char>) {
    return std::filesystem::path(std::string(name));
  } else {
    const std::u16string wide = Utf16FromUtf8(name);
    return std::filesystem::path(std::basic_string<Unit>(wide.begin(), wide.end()));
  }
}

// [any thread] The path's name as UTF-8 text, with its own separators.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  using Unit = std::filesystem::path::value_type;
  const std::basic_string<Unit>& native = path.native();
  if constexpr (std::is_same_v<Unit, char>) {
    return std::string(native.begin(), native.end());
  } else {
    return Utf8FromUtf16(std::u16string(native.begin(), native.end()));
  }
}

}  // namespace plat
