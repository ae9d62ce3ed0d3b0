#pragma once
// The placed components of passive.dll.

#include <span>

#include "components/common/module_desc.h"

namespace lscomp::passive {

std::span<const KindDesc> Kinds();

}  // namespace lscomp::passive
