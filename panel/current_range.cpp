/*
 * Turns a dial position into amperes per division and a label by indexing a fixed table, and
 * refuses positions outside it.
 */
#include "panel/current_range.h"

#include <array>

namespace panel {
namespace {

struct RangeRow {
  double amperes;
  std::u16string_view plain;
  std::u16string_view divided;  // the two smallest have no final "A"
};

// The row index is the dial position, so the order of rows matters. Both labels are fixed texts
// and must be changed together with the amperes.
constexpr std::array<RangeRow, kRangeMax + 1> kRanges{{
    {5.0, u"5 A", u"5nA"},
    {1.0, u"1 A", u"1nA"},
    {0.5, u".5 A", u".5nA"},
    {0.1, u".1 A", u".1nA"},
    {0.05, u"50mA", u"50pA"},
    {0.01, u"10mA", u"10pA"},
    {0.005, u"5mA", u"5pA"},
    {0.001, u"1mA", u"1pA"},
    {5e-4, u".5mA", u".5pA"},
    {1e-4, u".1mA", u".1pA"},
    {5e-5, u"50\u00B5A", u"50fA"},
    {1e-5, u"10\u00B5A", u"10fA"},
    {5e-6, u"5\u00B5A", u"5fA"},
    {1e-6, u"1\u00B5A", u"1fA"},
    {5e-7, u".5\u00B5A", u".5fA"},
    {1e-7, u".1\u00B5A", u".1fA"},
    {5e-8, u"50nA", u".05f"},
    {1e-8, u"10nA", u".01f"},
}};

}  // namespace

std::optional<CurrentRange> CurrentRangeAt(int position, bool divided) {
  // Tested before the cast, which would turn a negative position into a huge index.
  if (position < kRangeMin || position > kRangeMax) return std::nullopt;
  const RangeRow& row = kRanges[static_cast<std::size_t>(position)];
  // Position 4 divided gives 0.05 / 1e9 = 5e-11 with the text "50pA".
  if (divided) return CurrentRange{row.amperes / kRangeDivisor, row.divided};
  return CurrentRange{row.amperes, row.plain};
}

}  // namespace panel
