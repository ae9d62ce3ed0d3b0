/*
 * Walks the host's library table for entries that carry this library's file name, to give back one
 * activation or to find a position for the help.
 */
#include "panel/library_table.h"

#include <string_view>

namespace panel {
namespace {

constexpr std::u16string_view kOwnFile = u"quellmar.dll";
constexpr std::size_t kNameUnits = sizeof(TabLibDll::Name) / sizeof(char16_t);

char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

}  // namespace

bool IsOwnLibraryEntry(const TabLibDll& entry) {
  // The count stops at the field's end, because a name that fills it has no zero.
  std::size_t n = 0;
  while (n < kNameUnits && entry.Name[n] != u'\0') ++n;
  // Equal lengths keep kOwnFile[i] in range and reject a mere prefix such as "quellmar".
  if (n != kOwnFile.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerAscii(entry.Name[i]) != kOwnFile[i]) return false;
  }
  return true;
}

bool ReleaseActivation(TabDll* table) {
  const int64_t count = host::CountVar(table);
  for (int64_t k = 0; k < count; ++k) {
    TabLibDll& entry = table->At(k);
    if (IsOwnLibraryEntry(entry) && entry.Activate > 0) {
      // One call gives back one activation, even when several entries match.
      --entry.Activate;
      return true;
    }
  }
  return false;
}

std::optional<int64_t> HelpPosition(const TabDll* table) {
  const int64_t count = host::CountVar(table);
  for (int64_t k = 1; k < count; ++k) {
    if (IsOwnLibraryEntry(table->At(k))) return k;
  }
  return std::nullopt;
}

}  // namespace panel
