// Name of the instrument's ".Osc" file in the current directory: its type
// text followed by its number, e.g. "Ins3.Osc".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace panel {

inline constexpr std::size_t kTypeTextUnits = 10;

// The file name, or no value when the type text holds anything other than
// ASCII letters, digits, '_' and '-' (so that the name cannot leave the
// current directory nor carry control characters). The type text ends at its
// first zero unit or after 10 units.
std::optional<std::string> OscFileName(std::span<const char16_t, kTypeTextUnits> type_text,
                                       std::uint16_t number);

// Deletes the instrument's file if it exists; an unsafe name deletes nothing.
void DeleteOscFile(std::span<const char16_t, kTypeTextUnits> type_text, std::uint16_t number);

}  // namespace panel
