// The wake-up of a thread's message queue: a bounded spin, then an eventfd.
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

// How long a waiter spins before it sleeps adapts to how soon its
// notifications come, within these bounds: it grows while they come during
// the spin, halves each time the waiter has to sleep, and after a sleep
// that a notification ended within the upper bound it covers that wait. So
// a quick ping-pong of messages stays in user space, and a thread whose
// partner takes long (or has no processor to run on) soon stops burning its
// own.
constexpr int64_t kSpinMinNs = 1'000;
constexpr int64_t kSpinMaxNs = 20'000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

}  // namespace

QueueWakeup::QueueWakeup() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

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

bool QueueWakeup::TakePending() {
  if ((state_.load(std::memory_order_relaxed) & kPending) == 0) return false;
  return (state_.fetch_and(~kPending, std::memory_order_acquire) & kPending) != 0;
}

bool QueueWakeup::Wait(int timeoutMs) {
  bool unused = false;
  return Wait(timeoutMs, -1, unused);
}

bool QueueWakeup::Wait(int timeoutMs, int alsoFd, bool& alsoReady) {
  alsoReady = false;
  if (TakePending()) return true;
  if (timeoutMs == 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const auto spin = std::chrono::nanoseconds(spinNs_);
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      CpuRelax();
      if (TakePending()) {
        spinNs_ = std::min(kSpinMaxNs, spinNs_ + spinNs_ / 4 + 100);
        return true;
      }
    }
    if (std::chrono::steady_clock::now() - start >= spin) break;
  }
  spinNs_ = std::max(kSpinMinNs, spinNs_ / 2);
  if (timeoutMs > 0) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    timeoutMs = spent.count() >= timeoutMs ? 1 : timeoutMs - static_cast<int>(spent.count());
  }
  const bool woken = Sleep(timeoutMs, alsoFd, &alsoReady);
  if (woken) {
    // Had the spin been a little longer, it would have caught this one.
    const int64_t took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    if (took <= kSpinMaxNs) spinNs_ = std::max(spinNs_, std::min(kSpinMaxNs, took + took / 4));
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

bool QueueWakeup::Sleep(int timeoutMs, int alsoFd, bool* alsoReady) {
  if (!PrepareToSleep()) {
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
  return TakePending();
}

}  // namespace plat::posix
