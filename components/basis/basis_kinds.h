#pragma once
// The placed components of basis.dll (the ground) and its record kinds:
// kind 0, the ground (one end, vertex 0, no values), and kind 2, the
// measuring instrument's shunt (written by the instrument's own library):
// a resistor of RDonne[kShuntOhms] ohms from end 0 to end 1.

#include <span>

#include "components/common/module_desc.h"

namespace lscomp::basis {

inline constexpr int kShuntOhms = 0;

std::span<const KindDesc> Kinds();

}  // namespace lscomp::basis
