// The map type of a module's exported-name cache, shared by the backends (not
// part of the layer's interface). It is searched with the caller's C string
// or string view, without building a std::string per lookup.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat::common {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Exported name to address.
using ProcCache = std::unordered_map<std::string, void*, NameHash, std::equal_to<>>;

}  // namespace plat::common
