// Numbers as a SPICE netlist writes them: a decimal value with an optional
// exponent, an optional scale suffix (f p n u µ m k meg g t mil, any case)
// and optional unit letters that carry no meaning ("10uF", "1kOhm"). Read by
// the component libraries' reader (components/common/spice_number.h), the
// one that also reads the values from the host records, so that the two
// never disagree.
#pragma once

#include <optional>
#include <string_view>

namespace wb {

// The value of `word`, or nothing when it is not a number of that form or
// the result is not finite.
std::optional<double> ParseSpiceValue(std::string_view word);

}  // namespace wb
