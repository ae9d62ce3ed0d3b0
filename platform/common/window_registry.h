// The table of live windows, shared by the backends (not part of the layer's
// interface): for each window its owner thread and its handler, plus what a
// backend keeps besides (`Extra`). A window leaves it when destroyed or when
// its thread ends; what reaches a handler is decided by it. Entries taken out
// are handed back so that their handlers are released outside the lock.
// [any thread]
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "plat/window.h"

namespace plat::common {

template <typename Extra = std::monostate>
class WindowRegistry {
 public:
  struct Entry {
    uint64_t ownerThread = 0;                      // thread that created the window
    std::shared_ptr<const WindowHandler> handler;  // never null for a live window
    Extra extra{};
  };

  WindowRegistry() = default;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // Stores `entry` under `hwnd`; returns the entry it replaces, if any.
  std::optional<Entry> Put(Hwnd hwnd, Entry entry) {
    std::lock_guard lock(mutex_);
    std::optional<Entry> old;
    auto [it, added] = windows_.try_emplace(hwnd);
    if (!added) old = std::move(it->second);
    it->second = std::move(entry);
    return old;
  }

  // Copies the entry of a live window into `out`.
  bool Find(Hwnd hwnd, Entry& out) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return false;
    out = it->second;
    return true;
  }

  // The handler of a live window, or null.
  std::shared_ptr<const WindowHandler> HandlerOf(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.handler;
  }

  bool Contains(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    return windows_.count(hwnd) != 0;
  }

  // Removes a window; returns its entry, if it was there.
  std::optional<Entry> Take(Hwnd hwnd) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return std::nullopt;
    std::optional<Entry> taken = std::move(it->second);
    windows_.erase(it);
    return taken;
  }

  // Removes every window of a thread; returns their entries.
  std::vector<Entry> TakeThread(uint64_t threadId) {
    std::vector<Entry> taken;
    std::lock_guard lock(mutex_);
    for (auto it = windows_.begin(); it != windows_.end();) {
      if (it->second.ownerThread == threadId) {
        taken.push_back(std::move(it->second));
        it = windows_.erase(it);
      } else {
        ++it;
      }
    }
    return taken;
  }

  // The live windows of a thread.
  std::vector<Hwnd> WindowsOf(uint64_t threadId) const {
    std::vector<Hwnd> out;
    std::lock_guard lock(mutex_);
    for (const auto& [hwnd, entry] : windows_)
      if (entry.ownerThread == threadId) out.push_back(hwnd);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<Hwnd, Entry> windows_;
};

}  // namespace plat::common
