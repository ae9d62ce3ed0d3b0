// The message catalogue: every user-facing text, by message number, in the
// current language. Texts live in the module's string table under the
// identifier language x 1000 + message number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

inline constexpr uint16_t kEnglish = 9;

// [any thread] The current language (0 until an entry point stores one).
// Reads and writes are whole 16-bit atomic stores, without a lock.
uint16_t CurrentLanguage();
// [any thread] Stores the current language (any value; Lookup corrects it).
void SetCurrentLanguage(uint16_t language);

// True for the 13 languages the catalogue holds:
// 1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57.
bool IsCatalogueLanguage(uint16_t language);

// String-table identifier of a message in a language, or nullopt when the
// 32-bit computation would overflow.
std::optional<int32_t> CatalogueId(uint16_t language, uint16_t message);

// [any thread] The text of `message` in the current language. A current
// language outside the catalogue is first replaced by English (9), which later
// lookups then see. A message the language lacks gives an empty text.
std::u16string Lookup(uint16_t message);

}  // namespace host
