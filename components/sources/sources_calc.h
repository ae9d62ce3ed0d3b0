#pragma once
// CalCompo of sources.dll: independent sources and the current-controlled
// current source.

#include "components/common/module_desc.h"

namespace lscomp::sources {

// [any thread, normally a run's worker] Its only state, the parsed PWL
// points, is kept per thread: concurrent runs may call it at once.
bool Calc(const CalCall& call);

}  // namespace lscomp::sources
