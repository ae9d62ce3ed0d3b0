// The window's walks of the host's library table: releasing this library's
// activation count when a window closes, and finding its entry for help.
#pragma once

#include <cstdint>
#include <optional>

#include "host/records.h"

namespace panel {

// Whether an entry's Name (at most 17 units, up to the first zero), with its
// ASCII letters in lower case, is this library's file name "quellmar.dll".
bool IsOwnLibraryEntry(const TabLibDll& entry);

// Decrements Activate of the first own entry whose count is above zero,
// walking from entry 0; own entries at 0 are passed over. Returns whether an
// entry was decremented. A nil table variable or array changes nothing.
bool ReleaseActivation(TabDll* table);

// Position of the first own entry from entry 1 on (entry 0 is not examined);
// no value when the table holds none there.
std::optional<int64_t> HelpPosition(const TabDll* table);

}  // namespace panel
