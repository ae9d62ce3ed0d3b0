/*
 * Copies texts into caller-owned buffers, length-prefixed or zero-terminated, cutting what does
 * not fit, and composes the print listing from the identity constants.
 */
#include "host/identity.h"

#include <cstring>

#include "host/host_array.h"

namespace host {

void CopyShortString(uint8_t* dest, int32_t capacity, std::string_view text) {
  // A negative capacity states no buffer at all: nothing is written.
  if (dest == nullptr || capacity < 0) return;
  // The mask keeps the count within the single length byte; a capacity of 256 masks to 0, so only
  // a zero length byte is written.
  const std::size_t cap = static_cast<uint32_t>(capacity) & 0xFFu;
  const std::size_t n = text.size() < cap ? text.size() : cap;
  dest[0] = static_cast<uint8_t>(n);
  std::memcpy(dest + 1, text.data(), n);
}

std::optional<std::u16string> PrintLine(int32_t line, std::u16string_view catalogueName) {
  // Widens char by char, which gives correct UTF-16 only for ASCII, as the identity constants are.
  auto widen = [](std::string_view s) { return std::u16string(s.begin(), s.end()); };
  if (line == 0) {
    std::u16string text = u"Components Torvisk: ";
    text += catalogueName.substr(0, kPrintNameUnits);
    text += u':';
    return text;
  }
  if (line == 1) {
    std::u16string text = widen(kModuleName);
    for (std::string_view part : {kAuthor, kVersion, kWebAddress, kDescription}) {
      text += u' ';
      text += widen(part);
    }
    return text;
  }
  return std::nullopt;
}

void CopyTerminated(char16_t* dest, int32_t size, std::u16string_view text) {
  if (dest == nullptr) throw RangeError("nil text destination");
  if (size < 1) throw RangeError("text size below 1");
  // One unit is reserved for the terminator: size 1 leaves room 0 and stores only the zero.
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t n = text.size() < room ? text.size() : room;
  std::memcpy(dest, text.data(), n * sizeof(char16_t));
  dest[n] = u'\0';
}

}  // namespace host
