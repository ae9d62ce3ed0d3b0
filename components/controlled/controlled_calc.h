#pragma once
// CalCompo of controlled.dll.

#include "components/common/module_desc.h"

namespace lscomp::controlled {

// [any thread, normally a run's worker] Keeps no state.
bool Calc(const CalCall& call);

}  // namespace lscomp::controlled
