/*
 * Turns netlist numbers into doubles and folds UTF-16 text into the bytes that parser reads. The
 * parser trims blanks, takes the sign itself, reads the decimal mantissa and exponent, then
 * multiplies by the suffix scale: "10uF" gives 10, then 1e-6, so 1e-5.
 */
#include "components/common/spice_number.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace lscomp {
namespace {

constexpr char16_t kMicroSign = u'\u00B5';
constexpr char16_t kGreekMu = u'\u03BC';
constexpr char kForeign = '\x7f';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (Lower(text[k]) != prefix[k]) return false;
  return true;
}

// Scale factor of the suffix at the start of `rest` (1 when there is none).
double ScaleOf(std::string_view rest) {
  // Tested before the single letters, since both begin with m and would otherwise scale by 1e-3.
  if (StartsWithNoCase(rest, "meg")) return 1e6;
  if (StartsWithNoCase(rest, "mil")) return 25.4e-6;
  if (rest.empty()) return 1.0;
  switch (Lower(rest.front())) {
    // A lone F is read as femto, not farads: "1F" gives 1e-15.
    case 'f': return 1e-15;
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': return 1e3;
    case 'g': return 1e9;
    case 't': return 1e12;
    default: return 1.0;
  }
}

}  // namespace

std::optional<double> ParseSpiceNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only a digit or a decimal point may begin the mantissa: this keeps
  // "inf", "nan" and hexadecimal forms out.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general);
  if (ec != std::errc()) return std::nullopt;
  std::string_view rest(end, static_cast<size_t>(text.data() + text.size() - end));
  // Unknown letters pass as units with scale 1, but a digit, an inner blank or kForeign refuses
  // the whole text: "4k7" has no value.
  for (char c : rest)
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  value *= ScaleOf(rest);
  // The scale can overflow a value that parsed: "1e300t" becomes infinite and is refused.
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::string FoldToAscii(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == kMicroSign || unit == kGreekMu)
      out.push_back('u');
    else if (unit < 0x7f)
      out.push_back(static_cast<char>(unit));
    else
      out.push_back(kForeign);
  }
  return out;
}

}  // namespace lscomp
