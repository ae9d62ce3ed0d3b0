#pragma once
// CalCompo of passive.dll: the branch equations of its records.

#include "components/common/module_desc.h"

namespace lscomp::passive {

// [any thread, normally a run's worker] Keeps no state: concurrent runs may
// call it at once.
bool Calc(const CalCall& call);

}  // namespace lscomp::passive
