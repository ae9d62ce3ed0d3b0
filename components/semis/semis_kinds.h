#pragma once
// The placed components of semis.dll.

#include <span>

#include "components/common/module_desc.h"

namespace lscomp::semis {

std::span<const KindDesc> Kinds();

}  // namespace lscomp::semis
