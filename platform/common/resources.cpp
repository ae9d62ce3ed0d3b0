// Registry of the resource tables that modules embed, and their lookup;
// what no registered table holds is looked for among the module's resources
// in the system's own form.
#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "common/system_resources.h"
#include "plat/resource.h"

namespace plat {
namespace {

// Lookups share the mutex and registration takes it exclusively. Only pointers are kept, so a
// table must stay alive until it is unregistered; each list is in registration order, which
// decides which table answers first.
struct ResourceRegistry {
  std::shared_mutex mutex;
  std::map<ModuleHandle, std::vector<const ResourceTable*>> tables;
};

ResourceRegistry& Registry() {
  static ResourceRegistry* registry = new ResourceRegistry;  // outlives static destructors
  return *registry;
}

bool SameNameIgnoringCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size()) return false;
    char x = a[i], y = b[i];
    // Only ASCII letters are folded, independent of the locale; other bytes must match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  // Rejects a name that is merely a prefix: "ICON" does not match "ICON2".
  return i == b.size();
}

}  // namespace

void RegisterResources(ModuleHandle module, const ResourceTable* table) {
  // Keeps null out of the lists, so the lookups dereference each table without a check.
  if (module == 0 || table == nullptr) return;
  try {
    ResourceRegistry& reg = Registry();
    std::unique_lock lock(reg.mutex);
    reg.tables[module].push_back(table);
  } catch (...) {
  }
}

void UnregisterResources(ModuleHandle module, const ResourceTable* table) {
  try {
    ResourceRegistry& reg = Registry();
    std::unique_lock lock(reg.mutex);
    auto it = reg.tables.find(module);
    if (it == reg.tables.end()) return;
    auto& list = it->second;
    // Removes every occurrence, so a table registered twice is gone after one call.
    list.erase(std::remove(list.begin(), list.end(), table), list.end());
    if (list.empty()) reg.tables.erase(it);
  } catch (...) {
  }
}

std::optional<std::u16string> LoadString(ModuleHandle module, int32_t id) {
  try {
    ResourceRegistry& reg = Registry();
    std::shared_lock lock(reg.mutex);
    auto it = reg.tables.find(module);
    if (it == reg.tables.end()) return common::SystemString(module, id);
    for (const ResourceTable* table : it->second) {
      if (table->strings == nullptr) continue;
      const StringEntry* begin = table->strings;
      const StringEntry* end = begin + table->stringCount;
      // The binary search needs the table's strings in ascending order of id. It yields the first
      // id not below the key: among 2, 5 and 9, a search for 4 stops at 5, hence the equality test
      // after it.
      const StringEntry* hit = std::lower_bound(
          begin, end, id, [](const StringEntry& e, int32_t key) { return e.id < key; });
      // The text is copied while the lock is held, so the result does not depend on the table
      // afterwards.
      if (hit != end && hit->id == id) return std::u16string(hit->text, hit->length);
    }
    return common::SystemString(module, id);
  } catch (...) {
    return std::nullopt;
  }
}

std::span<const uint8_t> FindResource(ModuleHandle module, ResourceKind kind, const std::string& name) {
  try {
    ResourceRegistry& reg = Registry();
    std::shared_lock lock(reg.mutex);
    auto it = reg.tables.find(module);
    if (it == reg.tables.end()) return common::SystemResource(module, kind, name);
    for (const ResourceTable* table : it->second) {
      for (size_t i = 0; i < table->entryCount; ++i) {
        const ResourceEntry& e = table->entries[i];
        if (e.kind == kind && e.name != nullptr && SameNameIgnoringCase(e.name, name)) {
          // A matching entry without data ends the search as empty; neither later tables nor the
          // system's resources are consulted.
          if (e.data == nullptr) return {};
          // The span points into the table's own bytes, and the lock is released on return, so the
          // caller may use it only while that data exists.
          return {e.data, e.size};
        }
      }
    }
    return common::SystemResource(module, kind, name);
  } catch (...) {
    return {};
  }
}

}  // namespace plat
