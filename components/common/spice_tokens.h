#pragma once
// Splitting of netlist-style parameter texts: "PULSE(0 5 0 1n 1n 5u 10u)",
// "DC 5", "IS=1e-14 N=1.5".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lscomp {

// Words of `text`, separated by blanks, commas and parentheses; an '=' is a
// word of its own.
std::vector<std::string> SplitWords(std::string_view text);

// Lower-case copy of an ASCII word.
std::string LowerWord(std::string_view word);

// "KEY=value" pairs (blanks around '=' allowed), keys in lower case. Nothing
// when a pair is incomplete or a value is not a number.
using KeyValues = std::vector<std::pair<std::string, double>>;
std::optional<KeyValues> ParseKeyValues(std::string_view text);

}  // namespace lscomp
