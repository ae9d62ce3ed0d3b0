#pragma once
// Parameter texts of simple components: a value with an optional initial
// condition ("10u", "10u IC=2"), and the component's whole text as 8-bit.

#include <optional>
#include <string>
#include <string_view>

#include "host/records.h"

namespace lscomp {

struct ValueWithIc {
  double value = 0;
  std::optional<double> ic;  // initial voltage (capacitor) or current (inductor)
};

// "<value> [IC=<value>]"; nothing for anything else.
std::optional<ValueWithIc> ParseValueWithIc(std::string_view text);

// The component's parameter text (param_text.h) folded to 8-bit.
std::string ParamAscii(const AComposant& c);

}  // namespace lscomp
