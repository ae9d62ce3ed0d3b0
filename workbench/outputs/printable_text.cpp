/*
 * Copies text while turning whatever is not printable UTF-8 into \xNN. Utf8Sequence checks and
 * decodes one character, so that Printable either passes it whole or escapes a single byte and
 * tries again at the next. The limited form cuts first and escapes afterwards, so its limit counts
 * input bytes, not output.
 */
#include "workbench/outputs/printable_text.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace wb {
namespace {

// Length of the well-formed UTF-8 sequence at `s` (no overlong forms, no
// surrogates, at most U+10FFFF), 0 when there is none; `code` is its value.
size_t Utf8Sequence(std::string_view s, uint32_t& code) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t n = 0;
  uint32_t min = 0;
  if (b0 >= 0xc2 && b0 <= 0xdf) n = 2, code = b0 & 0x1f, min = 0x80;
  else if (b0 >= 0xe0 && b0 <= 0xef) n = 3, code = b0 & 0x0f, min = 0x800;
  else if (b0 >= 0xf0 && b0 <= 0xf4) n = 4, code = b0 & 0x07, min = 0x10000;
  else return 0;
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xc0) != 0x80) return 0;
    code = code << 6 | (b & 0x3f);
  }
  // min catches overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

void Escape(unsigned char b, std::string& out) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  out += buf;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if ((b >= 0x20 && b != 0x7f) || b == '\n' || b == '\t') out += static_cast<char>(b);
      else Escape(b, out);
      ++i;
      continue;
    }
    uint32_t code = 0;
    const size_t n = Utf8Sequence(text.substr(i), code);
    if (n == 0 || (code >= 0x80 && code <= 0x9f)) {  // C1 controls include the 8-bit escape introducers
      // Only one byte is consumed: C2 9B gives \xC2, then 9B, which cannot begin a sequence, gives
      // \x9B.
      Escape(b, out);
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string Printable(std::string_view text, size_t most) {
  if (text.size() <= most) return Printable(text);
  // With most 2 and the bytes 61 E2 82 AC, cut steps back from 82 to E2, keeping 1 byte and
  // reporting 3 more.
  size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return Printable(text.substr(0, cut)) + " ... (" + std::to_string(text.size() - cut) + " more bytes)";
}

}  // namespace wb
