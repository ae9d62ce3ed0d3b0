// The message hook and the exception-safe running of window messages and
// window functions, shared by the backends.
#include "common/window_dispatch.h"
#include "common/tls_model.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {
namespace {

struct HookSlot {
  std::mutex mutex;
  std::shared_ptr<const MessageHook> hook;
  // Every hook installed, kept for the process (a few: one per run of a
  // host), so that a thread's copy of the hook in place can be a plain
  // pointer.
  std::vector<std::shared_ptr<const MessageHook>> kept;
  // Counts the hooks installed (and removed), each counted once it is in
  // place: a thread's copy of the hook taken at count `n` is current while
  // the count reads `n`. Lets every message skip the lock.
  std::atomic<uint64_t> changes{0};
};

// The hook a thread last saw, with the count it was taken at. Plain data,
// with nothing to run when its thread ends: some runtimes release a
// thread's storage before they run its thread-local destructors.
struct RecentHook {
  uint64_t changes = 0;
  const MessageHook* hook = nullptr;
};

thread_local RecentHook recentHook PLAT_INITIAL_EXEC_TLS;

HookSlot& Hook() {
  static HookSlot* slot = new HookSlot;  // lives for the process
  return *slot;
}

// [any thread] The hook in place, or null; the calling thread's own copy,
// which a hook that installs another replaces.
const MessageHook* CurrentHook() {
  HookSlot& slot = Hook();
  RecentHook& recent = recentHook;
  const uint64_t changes = slot.changes.load(std::memory_order_acquire);
  if (recent.changes != changes) {
    std::lock_guard lock(slot.mutex);
    recent.hook = slot.hook.get();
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
    HookSlot& slot = Hook();
    std::lock_guard lock(slot.mutex);
    if (shared) slot.kept.push_back(shared);
    slot.hook = std::move(shared);
    slot.changes.fetch_add(1, std::memory_order_release);
  } catch (...) {
  }
}

}  // namespace plat
