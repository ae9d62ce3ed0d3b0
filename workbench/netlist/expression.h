// Arithmetic in netlist values, as .param lines and braced values write it:
// numbers (with their scale suffixes), parameter names, + - * / ^ (and **),
// unary signs, parentheses and the functions sqrt exp log (natural) log10
// sin cos tan atan abs min max pow; pi is a constant.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

// Parameter values by lower-case name.
using ParamScope = std::map<std::string, double>;

// The value of `text`; nothing with `error` set (naming an unknown parameter,
// a misplaced token, a division by zero or a result that is not finite).
std::optional<double> Evaluate(std::string_view text, const ParamScope& scope, std::string& error);

// `statement` with every braced expression {...} and quoted expression
// '...' replaced by its value; false with `error`.
bool SubstituteExpressions(std::string& statement, const ParamScope& scope, std::string& error);

}  // namespace wb
