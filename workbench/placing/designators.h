// Designators of placed components: the type text (the letters of the SPICE
// name, "Ins" for an instrument) and the number (its trailing digits). Pins
// name a component by its library's code and its number, so numbers must be
// unique among the components of one code; clashing or missing numbers get
// the lowest free number of that code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wb {

// Longest type text a host record holds.
inline constexpr size_t kTypeTextUnits = 10;

struct Designator {
  std::string type;              // e.g. "R", "Ins", "Rload" (at most 10 characters)
  std::optional<uint16_t> number;  // trailing digits, when present and at most 65535
};

// Splits an element name: "R12" -> ("R", 12), "VIns3" -> ("Ins", 3) for an
// instrument, "Rload" -> ("Rload", none), "R007" -> ("R", 7).
Designator SplitName(const std::string& name, bool instrument);

struct NumberRequest {
  uint32_t code = 0;                // component code of the component's library
  std::optional<uint16_t> wanted;   // number from the name
};

// The numbers to place the components under: the wanted one when no earlier
// component of the same code has it, otherwise the lowest free number from 1.
// Throws std::runtime_error when a code runs out of numbers.
std::vector<uint16_t> AssignNumbers(const std::vector<NumberRequest>& requests);

}  // namespace wb
