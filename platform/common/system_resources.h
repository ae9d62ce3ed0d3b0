// The resources a module carries in the system's own form (not part of the
// layer's interface): each backend reads them from the module's file, and
// the registry of embedded tables (common/resources.cpp) falls back to them
// for what no registered table holds. A backend without such resources
// finds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "plat/resource.h"

namespace plat::common {

// [any thread] The string `id` of the module's system string table.
std::optional<std::u16string> SystemString(ModuleHandle module, int32_t id);

// [any thread] The bytes of the module's system resource of that kind and
// name, as the source file held them; empty when absent. They live as long
// as the module.
std::span<const uint8_t> SystemResource(ModuleHandle module, ResourceKind kind, const std::string& name);

}  // namespace plat::common
