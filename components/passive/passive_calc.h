#pragma once
// CalCompo of passive.dll: the branch equations of its records.

#include "components/common/module_desc.h"

namespace lscomp::passive {

bool Calc(const CalCall& call);

}  // namespace lscomp::passive
