// The wake-up of one thread's message queue: "something arrived, look
// again". One thread waits (the queue's owner); any thread notifies.
//
// A waiter first spins for up to a few tens of microseconds (adapted to how
// soon its notifications have come lately), because the other side of a
// synchronous message usually answers within that time, then yields its
// processor between looks for a while longer (so that a partner without a
// processor of its own gets one), and only then sleeps in the kernel, on an
// eventfd. A notifier writes to the eventfd
// only when the waiter has announced that it sleeps, so a hand-off between
// two busy threads costs no system call. A loop that must also wait for
// other file descriptors polls Fd() together with them, after
// PrepareToSleep() and until FinishSleep().
#pragma once

#include <atomic>
#include <cstdint>

namespace plat::posix {

class QueueWakeup {
 public:
  QueueWakeup();
  ~QueueWakeup();
  QueueWakeup(const QueueWakeup&) = delete;
  QueueWakeup& operator=(const QueueWakeup&) = delete;

  // [any thread] Marks the wake-up pending and wakes the waiter if it sleeps.
  void Notify();

  // [owner thread] Returns once a notification is pending (consuming it:
  // true) or `timeoutMs` ms have passed (false; negative: no time-out, 0:
  // only looks). May return true for a notification whose effect the caller
  // has already seen: callers re-check their condition in a loop.
  bool Wait(int timeoutMs);
  // [owner thread] The same, sleeping on `alsoFd` too (the display's
  // connection): when that has something to read, returns false with
  // `alsoReady` set.
  bool Wait(int timeoutMs, int alsoFd, bool& alsoReady);

  // [owner thread] For a waiter that polls Fd() itself: announces the sleep
  // and returns true if a notification is already pending (then it must not
  // sleep); FinishSleep() ends the sleep and consumes what Fd() holds.
  bool PrepareToSleep();
  void FinishSleep();
  int Fd() const { return fd_; }

 private:
  bool TakePending();
  bool Sleep(int timeoutMs, int alsoFd, bool* alsoReady);

  static constexpr uint32_t kPending = 1;   // a notification not yet taken
  static constexpr uint32_t kSleeping = 2;  // the waiter sleeps (or is about to) on fd_
  std::atomic<uint32_t> state_{0};
  int64_t spinNs_ = 10'000;  // current spin before sleeping; the owner thread's own
  int fd_ = -1;  // eventfd; -1 if none could be made (the waiter then only spins and yields)
};

}  // namespace plat::posix
