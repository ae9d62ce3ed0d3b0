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
  std::atomic<bool> set{false};  // a hook is installed: lets every message skip the lock while none is
};

HookSlot& Hook() {
  static HookSlot* slot = new HookSlot;  // lives for the process
  return *slot;
}

std::shared_ptr<const MessageHook> CurrentHook() {
  HookSlot& slot = Hook();
  if (!slot.set.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard lock(slot.mutex);
  return slot.hook;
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
    slot.set.store(slot.hook != nullptr, std::memory_order_release);
  } catch (...) {
  }
}

}  // namespace plat
