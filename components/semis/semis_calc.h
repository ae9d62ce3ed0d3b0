#pragma once
// CalCompo of semis.dll: the diode junction and its series resistance.

#include "components/common/module_desc.h"

namespace lscomp::semis {

// [any thread, normally a run's worker] Keeps no state: concurrent runs may
// call it at once.
bool Calc(const CalCall& call);

}  // namespace lscomp::semis
