#pragma once
// CalCompo of sources.dll: independent sources and the current-controlled
// current source.

#include "components/common/module_desc.h"

namespace lscomp::sources {

bool Calc(const CalCall& call);

}  // namespace lscomp::sources
