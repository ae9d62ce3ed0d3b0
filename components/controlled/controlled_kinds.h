#pragma once
// The placed components of controlled.dll.

#include <span>

#include "components/common/module_desc.h"

namespace lscomp::controlled {

std::span<const KindDesc> Kinds();

}  // namespace lscomp::controlled
