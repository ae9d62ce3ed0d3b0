#pragma once
// CalCompo of semis.dll: the diode junction and its series resistance.

#include "components/common/module_desc.h"

namespace lscomp::semis {

bool Calc(const CalCall& call);

}  // namespace lscomp::semis
