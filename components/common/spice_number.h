#pragma once
// Numbers as a circuit netlist writes them: a decimal value with an optional
// exponent, followed by an optional scale suffix (f p n u µ m k meg g t, any
// case) and optional unit letters that carry no meaning ("10uF", "1kOhm").

#include <optional>
#include <string>
#include <string_view>

namespace lscomp {

// The value of `text`, or nothing when `text` does not start with a number
// or holds anything but letters after it. Surrounding blanks are ignored.
std::optional<double> ParseSpiceNumber(std::string_view text);

// UTF-16 to the 8-bit text the parsers read: ASCII kept, the micro sign and
// the Greek small mu become 'u', every other code unit becomes '\x7f' so
// that it can never be mistaken for part of a number or a keyword.
std::string FoldToAscii(std::u16string_view text);

}  // namespace lscomp
