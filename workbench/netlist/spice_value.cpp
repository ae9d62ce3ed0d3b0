#include "workbench/netlist/spice_value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace wb {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Length of the decimal number at the start of `s` (sign, digits, point,
// exponent), 0 when there is none.
size_t NumberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent only when digits follow it: "1e" is 1 with the unit "e".
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  return i;
}

// Scale of the suffix at the start of `s`, and its length in bytes.
std::pair<double, size_t> Scale(std::string_view s) {
  if (StartsWithNoCase(s, "meg")) return {1e6, 3};
  if (StartsWithNoCase(s, "mil")) return {25.4e-6, 3};
  if (s.substr(0, 2) == "\xC2\xB5" || s.substr(0, 2) == "\xCE\xBC") return {1e-6, 2};  // µ, μ
  if (s.empty()) return {1, 0};
  switch (std::tolower(static_cast<unsigned char>(s[0]))) {
    case 'f': return {1e-15, 1};
    case 'p': return {1e-12, 1};
    case 'n': return {1e-9, 1};
    case 'u': return {1e-6, 1};
    case 'm': return {1e-3, 1};
    case 'k': return {1e3, 1};
    case 'g': return {1e9, 1};
    case 't': return {1e12, 1};
    default: return {1, 0};
  }
}

}  // namespace

std::optional<double> ParseSpiceValue(std::string_view word) {
  const size_t n = NumberLength(word);
  if (n == 0) return std::nullopt;
  std::string number(word.substr(0, n));
  if (number[0] == '+') number.erase(0, 1);
  double mantissa = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), mantissa);
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  const auto [scale, suffixLength] = Scale(word.substr(n));
  for (char c : word.substr(n + suffixLength))
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  const double value = mantissa * scale;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace wb
