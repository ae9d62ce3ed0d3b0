#pragma once
// CalCompo of basis.dll: the ground and the instrument's shunt.

#include "components/common/module_desc.h"

namespace lscomp::basis {

// [any thread, normally a run's worker] Keeps no state: concurrent runs may
// call it at once.
bool Calc(const CalCall& call);

}  // namespace lscomp::basis
