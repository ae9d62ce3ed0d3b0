#pragma once
// CalCompo of basis.dll: the ground and the instrument's shunt.

#include "components/common/module_desc.h"

namespace lscomp::basis {

bool Calc(const CalCall& call);

}  // namespace lscomp::basis
