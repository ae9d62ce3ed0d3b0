/*
 * Builds the window caption from the instrument's record, and writes and reads the range text held
 * in a fixed field of the state.
 */
#include "panel/mesure_texts.h"

#include <algorithm>

#include "host/catalogue.h"

namespace panel {

std::u16string Designator(const AComposant& record) {
  constexpr std::size_t kUnits = sizeof(record.RTypCompo) / sizeof(char16_t);
  std::size_t n = 0;
  while (n < kUnits && record.RTypCompo[n] != u'\0') ++n;
  std::u16string text(record.RTypCompo, n);
  // Appends the decimal digits one by one: type text "AB" with number 12 gives "AB12".
  for (char c : std::to_string(record.RangCompo)) text.push_back(static_cast<char16_t>(c));
  return text;
}

std::u16string WindowCaption(const AComposant& record) {
  return host::Lookup(kMsgCaption) + u" " + Designator(record);
}

std::u16string RangeText(const TVarDll& state) {
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(kSChUnits) && state.sCh[n] != u'\0') ++n;
  return std::u16string(state.sCh, n);
}

void SetRangeText(TVarDll& state, std::u16string_view text) {
  // Clearing the whole field first leaves no tail of a longer old text.
  std::fill(std::begin(state.sCh), std::end(state.sCh), u'\0');
  // Longer text is cut so that the last unit stays zero.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kSChUnits - 1));
  std::copy_n(text.begin(), n, state.sCh);
}

}  // namespace panel
