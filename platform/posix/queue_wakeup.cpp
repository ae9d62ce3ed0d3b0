// The wake-up of a thread's message queue: a bounded spin, a bounded run of
// yields, then an eventfd.
#include "posix/queue_wakeup.h"

#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plat::posix {
namespace {

// A waiter first spins on the pending bit, then gives its processor away a
// few times (sched_yield), and only then sleeps on the eventfd. The pure
// spin catches the quick answer of a synchronous message without a system
// call. The yields let a partner that waits for this very processor (more
// runnable threads than processors) run at once; they are few, because on
// a busy machine a yield hands the processor to another program for as
// long as the scheduler likes, while a sleeper is woken as soon as it is
// notified.
//
// The spin adapts to how soon notifications come, within these bounds: it
// grows while they come during the spin or a yield that returned at once
// (to cover such a wait next time), drops to none when one came during a
// yield that gave the processor away (the partner runs on this processor:
// spinning only keeps it off, so the next wait yields at once, and spins
// again once a yield comes back with the notification without having given
// the processor away), doubles when a sleep was over soon
// (the partner answered just after the spin gave up), and halves when a
// sleep was long or timed out. A sleep's own length is not taken for the
// partner's answer time: it holds the kernel's wake-up latency.
//
// Yielding at once suits a thread that has only the one processor. A thread
// that may run on others shares its processor with its partner by the
// scheduler's first placement (a new thread, or a woken one, often starts
// where its waker runs), and two threads that keep yielding to each other
// stay there: each message then costs two switches of the processor
// instead of a few hundred nanoseconds. Such a waiter sleeps at once on its
// next wait instead: the wake-up places the sleeper on an idle processor,
// and the two spin apart from then on.
//
// The spin may grow to a quarter of a millisecond. The window thread of a
// run waits for the worker's next message for as long as a display step
// takes to solve, and waking it from a sleep costs the worker tens of
// microseconds (on a virtual machine the sleeper's processor is halted and
// must be started again): for steps of up to a few hundred microseconds
// that is a tenth of the run or more, worth the window thread's processor
// time while it spins. Beside longer steps the wake-up is small, and the
// waiter sleeps after a shorter spin.
constexpr int64_t kSpinMinNs = 1'000;
constexpr int64_t kSpinMaxNs = 250'000;
// Yields before sleeping.
constexpr int kYields = 3;
// A yield that took longer than this ran another thread meanwhile.
constexpr int64_t kHandedOverNs = 3'000;
// A sleep that ended within this time of the wait's start was short.
constexpr int64_t kShortWaitNs = 300'000;

// Whether the calling thread may run on more than one processor.
bool MayRunElsewhere() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return true;
  return CPU_COUNT(&allowed) > 1;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

int64_t NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

QueueWakeup::QueueWakeup() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), canMove_(MayRunElsewhere()) {}

QueueWakeup::~QueueWakeup() {
  if (fd_ >= 0) close(fd_);
}

void QueueWakeup::Notify() {
  const uint32_t before = state_.fetch_or(kPending, std::memory_order_seq_cst);
  if ((before & kSleeping) != 0 && (before & kPending) == 0 && fd_ >= 0) {
    const uint64_t one = 1;
    ssize_t written;
    do {
      written = write(fd_, &one, sizeof one);
    } while (written < 0 && errno == EINTR);
  }
}

void QueueWakeup::NotifyIfSleeping() {
  // Pairs with PrepareToSleep: the caller's flag went up (sequentially
  // consistent) before this look, and a waiter announces its sleep before it
  // looks at the flags.
  if ((state_.load(std::memory_order_seq_cst) & kSleeping) != 0) Notify();
}

bool WatchedFlags::Any() const {
  return (first != nullptr && first->load(std::memory_order_seq_cst)) ||
         (second != nullptr && second->load(std::memory_order_seq_cst)) ||
         (third != nullptr && third->load(std::memory_order_seq_cst));
}

bool QueueWakeup::TakePending() {
  if ((state_.load(std::memory_order_relaxed) & kPending) == 0) return false;
  return (state_.fetch_and(~kPending, std::memory_order_acquire) & kPending) != 0;
}

bool QueueWakeup::Wait(int timeoutMs, Watched watched) {
  bool unused = false;
  return Wait(timeoutMs, -1, unused, watched);
}

bool QueueWakeup::Wait(int timeoutMs, int alsoFd, bool& alsoReady, Watched watched) {
  alsoReady = false;
  if (TakePending() || watched.Any()) return true;
  if (timeoutMs == 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const int64_t spin = timeoutMs > 0 ? std::min<int64_t>(spinNs_, int64_t{timeoutMs} * 1'000'000) : spinNs_;
  int64_t spent = 0;
  const bool yield = !sleepAtOnce_;
  sleepAtOnce_ = false;
  while (yield && spin > 0) {
    for (int i = 0; i < 32; ++i) {
      CpuRelax();
      if (TakePending() || watched.Any()) {
        spinNs_ = std::min(kSpinMaxNs, std::max(spinNs_ + spinNs_ / 8 + 100, NsSince(start) * 5 / 4));
        return true;
      }
    }
    spent = NsSince(start);
    if (spent >= spin) break;
  }
  for (int i = 0; yield && i < kYields; ++i) {
    sched_yield();
    const int64_t before = spent;
    spent = NsSince(start);
    if (TakePending() || watched.Any()) {
      if (spent - before <= kHandedOverNs) {
        spinNs_ = std::min(kSpinMaxNs, std::max(spinNs_, spent * 5 / 4));
      } else if (canMove_) {
        sleepAtOnce_ = true;  // apart from the partner after the next wake-up
      } else {
        spinNs_ = 0;  // the partner runs on this, the one processor
      }
      return true;
    }
  }
  if (timeoutMs > 0) {
    const int64_t spentMs = spent / 1'000'000;
    timeoutMs = spentMs >= timeoutMs ? 1 : timeoutMs - static_cast<int>(spentMs);
  }
  const bool woken = Sleep(timeoutMs, alsoFd, &alsoReady, watched);
  if (woken && NsSince(start) <= kShortWaitNs) {
    spinNs_ = std::min(kSpinMaxNs, std::max(kSpinMinNs, spinNs_ * 2));
  } else {
    spinNs_ = std::max(kSpinMinNs, spinNs_ / 2);
  }
  return woken;
}

bool QueueWakeup::PrepareToSleep() {
  // The flag goes up before the pending bit is looked at, and a notifier
  // sets the pending bit before it looks at the flag: one of the two sees
  // the other, so no notification is lost.
  const uint32_t before = state_.fetch_or(kSleeping, std::memory_order_seq_cst);
  return (before & kPending) != 0;
}

void QueueWakeup::FinishSleep() {
  state_.fetch_and(~kSleeping, std::memory_order_seq_cst);
  if (fd_ >= 0) {
    uint64_t count;
    while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
}

bool QueueWakeup::Sleep(int timeoutMs, int alsoFd, bool* alsoReady, Watched watched) {
  if (!PrepareToSleep() && !watched.Any()) {
    if (fd_ >= 0 || alsoFd >= 0) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {alsoFd, POLLIN, 0}};
      while (poll(p, 2, timeoutMs) < 0 && errno == EINTR) {
      }
      if (alsoReady && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) *alsoReady = true;
    } else {
      sched_yield();
    }
  }
  FinishSleep();
  return TakePending() || watched.Any();
}

}  // namespace plat::posix
