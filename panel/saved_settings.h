// The window settings kept in three text fields of the instrument's host
// record (16 UTF-16 units each, zero-terminated unless full): time-base
// position, divide-button state and range position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace panel {

inline constexpr std::size_t kSavedFieldUnits = 16;
using SavedField = std::span<const char16_t, kSavedFieldUnits>;
using SavedFieldOut = std::span<char16_t, kSavedFieldUnits>;

// The field read as a decimal integer (optional sign, digits, 32-bit range).
// A field that holds anything else, or nothing, reads as empty.
std::optional<std::int32_t> ReadSavedInteger(SavedField field);

// Writes `value` in decimal, zero-terminated and zero-padded.
void WriteSavedInteger(SavedFieldOut field, std::int32_t value);

// The settings the window restores when it opens.
struct RestoredSettings {
  std::int32_t time_base_position;  // 0 … 26
  std::int32_t range_position;      // 0 … 17
  bool divided;                     // the divide button down
};

// Reads the three fields: the range field decides whether the divide field
// is read at all (any non-zero integer reads as down); positions outside
// their dials' ranges are limited to them; empty fields give 0 / up.
RestoredSettings RestoreSettings(SavedField time_base, SavedField divided, SavedField range);

}  // namespace panel
