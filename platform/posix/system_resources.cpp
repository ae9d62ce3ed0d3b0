// Shared objects carry no resources of the system's own: everything a
// module holds is in its embedded tables.
#include "common/system_resources.h"

namespace plat::common {

std::optional<std::u16string> SystemString(ModuleHandle, int32_t) { return std::nullopt; }

std::span<const uint8_t> SystemResource(ModuleHandle, ResourceKind, const std::string&) { return {}; }

}  // namespace plat::common
