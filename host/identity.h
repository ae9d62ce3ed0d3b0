// The library's constant identity texts and the print listing built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::string_view kDescription = "Little scope";
inline constexpr std::string_view kAuthor = "Torvisk measuring instruments";
inline constexpr std::string_view kVersion = "V16.0";
inline constexpr std::string_view kWebAddress = "http://www.torvisk.example/";
inline constexpr std::string_view kModuleName = "Quellmar";
inline constexpr std::u16string_view kOwnFileName = u"quellmar.dll";
inline constexpr std::u16string_view kNumlibFileName = u"halvoric.dll";
inline constexpr std::u16string_view kTypeName = u"Ins";
inline constexpr uint16_t kOperationType = 4;
inline constexpr const char* kCatalogueBitmap = "Image0";
inline constexpr uint16_t kMsgCatalogueName = 164;
// Most code units of the catalogue name that a print line takes.
inline constexpr std::size_t kPrintNameUnits = 5000;
// Number of lines of the print listing.
inline constexpr int32_t kPrintLines = 2;

// Copies `text` into a length-prefixed 8-bit string buffer: the length byte,
// then at most (capacity & 0xFF) characters, so at most (capacity & 0xFF) + 1
// bytes. A nil destination and a negative capacity are left alone.
void CopyShortString(uint8_t* dest, int32_t capacity, std::string_view text);

// Line `line` of the print listing (0 or 1), given the catalogue name; nullopt
// for any other line number.
std::optional<std::u16string> PrintLine(int32_t line, std::u16string_view catalogueName);

// Copies at most size - 1 units of `text` and a terminating zero into dest.
// Throws RangeError when size < 1 or dest is nil.
void CopyTerminated(char16_t* dest, int32_t size, std::u16string_view text);

}  // namespace host
