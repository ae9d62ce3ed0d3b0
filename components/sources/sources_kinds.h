#pragma once
// The placed components of sources.dll.

#include <span>

#include "components/common/module_desc.h"

namespace lscomp::sources {

std::span<const KindDesc> Kinds();

}  // namespace lscomp::sources
