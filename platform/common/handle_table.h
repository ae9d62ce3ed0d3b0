// A process-wide table of objects addressed by numeric handles, for the
// Win32 mutexes (not part of the layer's interface). Handles are never reused, so
// a closed handle stays invalid. [any thread]
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plat::common {

template <typename Object>
class HandleTable {
 public:
  // Handles run first, first + step, first + 2 * step, ...
  constexpr HandleTable(uint64_t first, uint64_t step) : next_(first), step_(step) {}
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Stores `object` under a new handle and returns the handle.
  uint64_t Add(std::shared_ptr<Object> object) {
    std::lock_guard lock(mutex_);
    const uint64_t handle = next_;
    next_ += step_;
    objects_.emplace(handle, std::move(object));
    return handle;
  }

  // The object under `handle`, or null when there is none.
  std::shared_ptr<Object> Find(uint64_t handle) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }

  // Drops `handle`; the object lives on while someone still holds it.
  void Forget(uint64_t handle) {
    std::lock_guard lock(mutex_);
    objects_.erase(handle);
  }

 private:
  mutable std::mutex mutex_;
  uint64_t next_;
  const uint64_t step_;
  std::unordered_map<uint64_t, std::shared_ptr<Object>> objects_;
};

}  // namespace plat::common
