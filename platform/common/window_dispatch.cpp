// The message hook and the exception-safe running of window messages and
// window functions, shared by the backends.
#include "common/window_dispatch.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>

namespace plat {
namespace {

struct HookSlot {
  std::mutex mutex;
  std::shared_ptr<const MessageHook> hook;
  // Counts the hooks installed (and removed), each counted once it is in
  // place: a thread's copy of the hook taken at count `n` is current while
  // the count reads `n`. Lets every message skip the lock.
  std::atomic<uint64_t> changes{0};
};

// Set when the thread's RecentHook is destroyed (its thread ends, or for the
// main thread, the process exits): messages handled after that read the
// slot itself.
thread_local bool recentHookGone = false;

// The hook a thread last saw, with the count it was taken at.
struct RecentHook {
  uint64_t changes = 0;
  std::shared_ptr<const MessageHook> hook;
  RecentHook() = default;
  RecentHook(const RecentHook&) = delete;  // one per thread: its end is its destructor's
  RecentHook& operator=(const RecentHook&) = delete;
  ~RecentHook() { recentHookGone = true; }
};

thread_local RecentHook recentHook;

HookSlot& Hook() {
  static HookSlot* slot = new HookSlot;  // lives for the process
  return *slot;
}

// [any thread] The hook in place, or null; the calling thread's own copy,
// which a hook that installs another replaces.
std::shared_ptr<const MessageHook> CurrentHook() {
  HookSlot& slot = Hook();
  if (recentHookGone) {
    std::lock_guard lock(slot.mutex);
    return slot.hook;
  }
  RecentHook& recent = recentHook;
  const uint64_t changes = slot.changes.load(std::memory_order_acquire);
  if (recent.changes != changes) {
    std::lock_guard lock(slot.mutex);
    recent.hook = slot.hook;
    recent.changes = changes;
  }
  return recent.hook;
}

void ReportException(const char* what) {
  std::fprintf(stderr, "plat: exception in a window call: %s\n", what);
}

}  // namespace

namespace common {

intptr_t DispatchToHandler(Hwnd hwnd, const WindowHandler& handler, uint32_t msg, uintptr_t wparam,
                           intptr_t lparam) {
  try {
    if (auto hook = CurrentHook(); hook && *hook) (*hook)(hwnd, msg, wparam, lparam);
    return handler ? handler(msg, wparam, lparam) : 0;
  } catch (const std::exception& e) {
    ReportException(e.what());
  } catch (...) {
    ReportException("unknown exception");
  }
  return 0;
}

void RunWindowFunction(const std::function<void()>& fn) {
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    ReportException(e.what());
  } catch (...) {
    ReportException("unknown exception");
  }
}

}  // namespace common

void SetMessageHook(MessageHook hook) {
  try {
    auto shared = hook ? std::make_shared<const MessageHook>(std::move(hook)) : nullptr;
    std::shared_ptr<const MessageHook> old;  // released outside the lock
    HookSlot& slot = Hook();
    std::lock_guard lock(slot.mutex);
    old = std::move(slot.hook);
    slot.hook = std::move(shared);
    slot.changes.fetch_add(1, std::memory_order_release);
  } catch (...) {
  }
}

}  // namespace plat
