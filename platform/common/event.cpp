// Manual-reset events.
#include <chrono>

#include "plat/sync.h"

namespace plat {

Event::Event(bool initiallySet) : set_(initiallySet) {}
Event::~Event() = default;

void Event::Set() {
  std::lock_guard lock(mutex_);
  set_ = true;
  // Wakes every waiter, since the event stays set until Reset. Changing the flag under the mutex
  // keeps a waiter from missing it between its test and its sleep.
  cv_.notify_all();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

void Event::Wait() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return set_; });
}

// A negative timeout waits without limit; 0 only tests the flag. False means the event was still
// unset when the time ran out.
bool Event::WaitFor(int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (timeoutMs < 0) {
    cv_.wait(lock, [this] { return set_; });
    return true;
  }
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
}

}  // namespace plat
