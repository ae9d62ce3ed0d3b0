// The wake-up of one thread's message queue: "something arrived, look
// again". One thread waits (the queue's owner); any thread notifies.
//
// A waiter first spins for up to a few tens of microseconds (adapted to how
// soon its notifications have come lately), because the other side of a
// synchronous message usually answers within that time, then yields its
// processor a few times (so that a partner without a processor of its own
// gets one; a waiter that could run elsewhere sleeps instead, so that the
// wake-up moves it away from its partner), and only then sleeps in the
// kernel, on an eventfd. A notifier writes to the eventfd
// only when the waiter has announced that it sleeps, so a hand-off between
// two busy threads costs no system call. A loop that must also wait for
// other file descriptors polls Fd() together with them, after
// PrepareToSleep() and until FinishSleep().
#pragma once

#include <atomic>
#include <cstdint>

namespace plat::posix {

// Flags (up to three) that end a wait as a notification does, without one
// being sent while the waiter is awake: whoever raises one (sequentially
// consistent store) calls QueueWakeup::NotifyIfSleeping() after it. A
// hand-off between two busy threads then touches only the flag's memory,
// not the waiter's.
struct WatchedFlags {
  const std::atomic<bool>* first = nullptr;
  const std::atomic<bool>* second = nullptr;
  const std::atomic<bool>* third = nullptr;
  bool Any() const;
};

class QueueWakeup {
 public:
  QueueWakeup();
  ~QueueWakeup();
  QueueWakeup(const QueueWakeup&) = delete;
  QueueWakeup& operator=(const QueueWakeup&) = delete;

  using Watched = WatchedFlags;

  // [any thread] Marks the wake-up pending and wakes the waiter if it sleeps.
  void Notify();
  // [any thread] After raising a watched flag: wakes the waiter if it
  // sleeps (or is about to), otherwise does nothing (it sees the flag).
  void NotifyIfSleeping();

  // [owner thread] Returns once a notification is pending (consuming it:
  // true), a watched flag is up (true, the flag left as it is) or
  // `timeoutMs` ms have passed (false; negative: no time-out, 0: only
  // looks). May return true for a notification whose effect the caller has
  // already seen: callers re-check their condition in a loop.
  bool Wait(int timeoutMs, Watched watched = {});
  // [owner thread] The same, sleeping on `alsoFd` too (the display's
  // connection): when that has something to read, returns false with
  // `alsoReady` set.
  bool Wait(int timeoutMs, int alsoFd, bool& alsoReady, Watched watched = {});

  // [owner thread] For a waiter that polls Fd() itself: announces the sleep
  // and returns true if a notification is already pending (then it must not
  // sleep); FinishSleep() ends the sleep and consumes what Fd() holds.
  bool PrepareToSleep();
  void FinishSleep();
  int Fd() const { return fd_; }

 private:
  bool TakePending();
  bool Sleep(int timeoutMs, int alsoFd, bool* alsoReady, Watched watched);

  static constexpr uint32_t kPending = 1;   // a notification not yet taken
  static constexpr uint32_t kSleeping = 2;  // the waiter sleeps (or is about to) on fd_
  // On a cache line of its own: notifiers read it, and only the waiter's
  // sleeps and notifications write it.
  alignas(64) std::atomic<uint32_t> state_{0};
  alignas(64) int64_t spinNs_ = 10'000;  // current spin before yielding; the owner thread's own
  int fd_ = -1;  // eventfd; -1 if none could be made (the waiter then only spins and yields)
  // The owner thread may run on other processors than its partner's (its
  // affinity allows more than one); fixed at construction.
  bool canMove_ = true;
  // The next wait sleeps without spinning or yielding: the last one found
  // its partner on its own processor. The owner thread's own.
  bool sleepAtOnce_ = false;
};

}  // namespace plat::posix
