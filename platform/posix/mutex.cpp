// Mutex objects addressed by handle: owned by a thread, re-entrant.
//
// A handle names a slot in a table that only grows: slots are never freed or
// reused, so finding the slot of a handle needs no lock and a closed handle
// stays invalid. A slot is a few atomic words: the owner's thread id, the
// owner's depth (touched only by the owner), its state bits, the number of
// blocked waiters and a wake-up counter that the waiters block on (a futex
// through std::atomic::wait). An uncontended wait is one compare-and-swap,
// an uncontended release one store and one load.
//
// Reservation: a mutex that one thread has taken many times in a row, with
// no other thread asking for it, is reserved for that thread when it lets it
// go. The owner word then keeps the thread's id (marked as a reservation), so
// every other thread sees it taken, and the reserving thread takes and
// releases it with plain stores and loads of an "inside" flag, without any
// read-modify-write: the wait and release around every call into the
// numerical library then cost a few loads and stores. Another thread that
// wants the mutex takes the reservation away: it raises a "revoking" flag,
// makes every thread of the process pass a full memory barrier (membarrier),
// which orders the reserving thread's store of "inside" against its load of
// "revoking", waits until the reserving thread is outside, and takes the
// mutex as its owner. Each revocation doubles the run of takes needed before
// the mutex is reserved again, so a mutex that threads share keeps to the
// compare-and-swap path.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "plat/sync.h"
#include "plat/thread.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace plat {
namespace {

constexpr uint32_t kLive = 1;    // created
constexpr uint32_t kClosed = 2;  // handle closed: no further waits succeed

// Marks an owner word that holds the id of the thread the mutex is reserved
// for (thread ids fit in 32 bits).
constexpr uint64_t kReserved = uint64_t{1} << 63;
// Takes in a row by one thread before the mutex is reserved for it, at first
// and at most (doubled at each revocation). At the most, a revocation (some
// microseconds) costs well under a nanosecond per take of the run before it.
constexpr uint32_t kFirstRun = 64;
constexpr uint32_t kLongestRun = uint32_t{1} << 16;

struct alignas(64) MutexSlot {
  std::atomic<uint64_t> owner{0};    // thread id; | kReserved while reserved; 0 when free
  uint64_t depth = 0;                // ownership levels; only the owner touches it
  std::atomic<uint32_t> state{0};    // kLive | kClosed
  std::atomic<uint32_t> waiters{0};  // threads blocked (or about to block) on `wakeups`
  std::atomic<uint32_t> wakeups{0};  // bumped at every release seen by a waiter and at close
  std::atomic<uint32_t> inside{0};   // 1 while the reserving thread holds the mutex
  std::atomic<uint32_t> revoking{0}; // 1 while a thread takes the reservation away
  // The thread whose reservation this is or was, 0 once it has let go of it.
  // Only that thread writes `inside`, also when it finds its reservation gone,
  // so the mutex is reserved for no other thread until it has let go.
  std::atomic<uint64_t> reserver{0};
  // The run of takes by one thread; touched by the owner only.
  uint64_t runOwner = 0;
  uint32_t run = 0;
  uint32_t runNeeded = kFirstRun;
};

// The slot of a thread without a reservation: closed and never live, so that
// the wait and release of a reserved mutex need not test for a slot (a wait
// on handle 0, which names no mutex, finds it closed and fails, and its
// depth stays 0).
constinit MutexSlot noSlot{.state{kClosed}};

// The calling thread's reservation: the slot reserved for it (at most one;
// it may have been taken away since; noSlot without one) and its ownership
// levels of that slot while it holds it that way.
struct Reservation {
  MutexSlot* slot = &noSlot;
  MutexHandle handle = 0;  // the handle of `slot` (0 without one)
  uint64_t depth = 0;
  uint64_t owner = 0;      // the owner word of the reservation: the thread's id | kReserved
};

Reservation& Mine() {
  static thread_local Reservation mine __attribute__((tls_model("initial-exec")));
  return mine;
}

// Handles run 0x4000, 0x4004, ...; slot k has handle kFirst + k * kStep.
constexpr MutexHandle kFirst = 0x4000;
constexpr MutexHandle kStep = 4;
constexpr uint64_t kChunkSlots = 256;
constexpr uint64_t kChunks = 65536;  // room for 16 M mutexes in a process

struct MutexChunk {
  MutexSlot slots[kChunkSlots];
};

struct MutexTable {
  std::atomic<uint64_t> next{0};  // index of the next slot to hand out
  std::atomic<MutexChunk*> chunks[kChunks] = {};
};

// Constant-initialised (no guard on the path of every wait); the chunks live
// for the process.
constinit MutexTable table;

MutexTable& Table() { return table; }

// The calling thread as owner: its system thread id (Thread::CurrentThreadId),
// which is not handed to a new thread soon after the owner has ended, kept in
// a thread-local word that is read without a call into the thread-local
// storage machinery.
uint64_t Self() {
  static thread_local uint64_t self __attribute__((tls_model("initial-exec"))) = 0;
  if (self == 0) self = Thread::CurrentThreadId();
  return self;
}

// The live slot of a handle, or null. Inlined: it is on the path of every
// wait and release.
[[gnu::always_inline]] inline MutexSlot* Find(MutexHandle handle) {
  if (handle < kFirst || (handle - kFirst) % kStep != 0) return nullptr;
  const uint64_t index = (handle - kFirst) / kStep;
  if (index >= kChunks * kChunkSlots) return nullptr;
  MutexChunk* chunk = Table().chunks[index / kChunkSlots].load(std::memory_order_acquire);
  if (chunk == nullptr) return nullptr;
  MutexSlot* slot = &chunk->slots[index % kChunkSlots];
  return (slot->state.load(std::memory_order_acquire) & kLive) != 0 ? slot : nullptr;
}

// The chunk that holds slot `index`, made on first use.
MutexChunk* ChunkFor(uint64_t index) {
  std::atomic<MutexChunk*>& place = Table().chunks[index / kChunkSlots];
  MutexChunk* chunk = place.load(std::memory_order_acquire);
  if (chunk != nullptr) return chunk;
  auto* fresh = new (std::nothrow) MutexChunk;
  if (fresh == nullptr) return nullptr;
  if (place.compare_exchange_strong(chunk, fresh, std::memory_order_acq_rel)) return fresh;
  delete fresh;  // another thread made it first
  return chunk;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Makes every running thread of the process pass a full memory barrier.
// Reservations exist only once the process is registered for it.
#if defined(__linux__)
bool RegisterBarrier() {
  return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}
void ProcessBarrier() { syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0); }
#else
bool RegisterBarrier() { return false; }
void ProcessBarrier() {}
#endif

// Registered when the library is loaded, while the process has (as a rule)
// one thread: with more, the kernel makes the registration wait for all of
// them (tens of milliseconds).
const bool barrierRegistered = RegisterBarrier();

bool ReservationsAvailable() { return barrierRegistered; }

bool TryTake(MutexSlot& slot, uint64_t self) {
  uint64_t expected = 0;
  return slot.owner.compare_exchange_strong(expected, self, std::memory_order_acquire,
                                            std::memory_order_relaxed);
}

// Hands the mutex on: stores `next` (0: free, or the releaser's reservation)
// and wakes one blocked waiter, if there is one. The store of the owner comes
// before the load of the waiter count, and a waiter counts itself before it
// tries to take the mutex (all sequentially consistent), so either the
// releaser sees the waiter or the waiter sees the new owner word.
[[gnu::always_inline]] inline void GiveBack(MutexSlot& slot, uint64_t next = 0) {
  slot.owner.store(next, std::memory_order_seq_cst);
  if (slot.waiters.load(std::memory_order_seq_cst) != 0) {
    slot.wakeups.fetch_add(1, std::memory_order_seq_cst);
    slot.wakeups.notify_one();
  }
}

bool Closed(const MutexSlot& slot) { return (slot.state.load(std::memory_order_acquire) & kClosed) != 0; }

// Called with the mutex just taken by `self` (depth 0).
bool Owned(MutexSlot& slot, uint64_t self) {
  if (Closed(slot)) {
    GiveBack(slot);
    return false;
  }
  slot.depth = 1;
  if (slot.runOwner == self) {
    slot.run = std::min(slot.run + 1, kLongestRun);
  } else {
    slot.runOwner = self;
    slot.run = 1;
  }
  return true;
}

// Wakes the threads blocked on the slot's counter (a revoker waiting for the
// reserving thread to leave).
[[gnu::noinline]] void WakeAll(MutexSlot& slot) {
  slot.wakeups.fetch_add(1, std::memory_order_seq_cst);
  slot.wakeups.notify_all();
}

// [the reserving thread] Leaves a mutex reserved for it, waking a thread
// that waits to take the reservation away.
[[gnu::always_inline]] inline void LeaveReserved(MutexSlot& slot) {
  slot.inside.store(0, std::memory_order_release);
  // A revoker's process barrier orders this store before the load below.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (slot.revoking.load(std::memory_order_relaxed) != 0) [[unlikely]] WakeAll(slot);
}

// [the reserving thread] Takes a mutex reserved for it (owner word
// `reserved`) with plain stores and loads; false when the reservation is
// being taken away or is gone (the thread is then still marked inside, and
// must leave).
[[gnu::always_inline]] inline bool EnterReserved(MutexSlot& slot, uint64_t reserved) {
  slot.inside.store(1, std::memory_order_relaxed);
  // Either a revoker's barrier makes this store visible to it before it
  // looks at `inside`, or the loads below see its `revoking` (and, once it
  // has finished, the owner word it stored before clearing `revoking`).
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (slot.revoking.load(std::memory_order_acquire) == 0 &&
      slot.owner.load(std::memory_order_acquire) == reserved) [[likely]] {
    return true;
  }
  return false;
}

// Takes the mutex away from the thread it is reserved for (owner word
// `seen`), once that thread is outside it; false when another thread is
// already at it, the reservation has changed or the handle is closed
// meanwhile. On true `self` owns the mutex (depth 0).
bool TakeReserved(MutexSlot& slot, uint64_t seen, uint64_t self) {
  uint32_t idle = 0;
  if (!slot.revoking.compare_exchange_strong(idle, 1, std::memory_order_seq_cst)) return false;
  if (slot.owner.load(std::memory_order_acquire) != seen) {
    slot.revoking.store(0, std::memory_order_release);
    return false;
  }
  ProcessBarrier();
  for (;;) {
    const uint32_t wakeups = slot.wakeups.load(std::memory_order_seq_cst);
    if (slot.inside.load(std::memory_order_acquire) == 0) break;
    if (Closed(slot)) {
      // The reserving thread keeps the mutex until it lets go.
      slot.revoking.store(0, std::memory_order_release);
      return false;
    }
    // Returns when the reserving thread has left, or at a release or close.
    slot.wakeups.wait(wakeups, std::memory_order_seq_cst);
  }
  slot.owner.store(self, std::memory_order_seq_cst);
  slot.revoking.store(0, std::memory_order_release);
  slot.runNeeded = std::min(slot.runNeeded * 2, kLongestRun);
  return true;
}

// A take that found the mutex held by another thread (or reserved).
bool WaitContended(MutexSlot& slot, uint64_t self) {
  // The owner usually lets go within microseconds, so spin a little before
  // blocking in the kernel.
  for (int spin = 0; spin < 200; ++spin) {
    CpuRelax();
    const uint64_t o = slot.owner.load(std::memory_order_relaxed);
    if (o == 0 && TryTake(slot, self)) return Owned(slot, self);
    if ((o & kReserved) != 0 && TakeReserved(slot, o, self)) return Owned(slot, self);
    if (Closed(slot)) return false;
  }
  slot.waiters.fetch_add(1, std::memory_order_seq_cst);
  bool taken = false;
  for (;;) {
    const uint32_t seen = slot.wakeups.load(std::memory_order_seq_cst);
    if (Closed(slot)) break;
    if (TryTake(slot, self)) {
      taken = true;
      break;
    }
    const uint64_t o = slot.owner.load(std::memory_order_seq_cst);
    if ((o & kReserved) != 0 && TakeReserved(slot, o, self)) {
      taken = true;
      break;
    }
    // Returns when a release or a close has bumped the counter since `seen`.
    slot.wakeups.wait(seen, std::memory_order_seq_cst);
  }
  slot.waiters.fetch_sub(1, std::memory_order_seq_cst);
  return taken ? Owned(slot, self) : false;
}

// [the reserving thread, outside the mutex] Gives up the reservation of a
// mutex that it no longer holds so: it takes the revoker's part itself, so
// that no revoker can take the mutex at the same time, and frees the mutex;
// `longerRun`: asks for a longer run before the next reservation (a thread
// that goes back and forth between two mutexes).
void DropReservation(MutexSlot& slot, uint64_t self, bool longerRun) {
  uint32_t idle = 0;
  // A revoker already at it takes the mutex over.
  if (!slot.revoking.compare_exchange_strong(idle, 1, std::memory_order_seq_cst)) return;
  if (slot.owner.load(std::memory_order_acquire) == (self | kReserved)) {
    if (longerRun) slot.runNeeded = std::min(slot.runNeeded * 2, kLongestRun);
    GiveBack(slot);
  }
  slot.revoking.store(0, std::memory_order_release);
}

// [the reserving thread] Lets go of its reservation for good: it touches the
// slot's `inside` no more, and the mutex may be reserved for another thread.
void Detach(Reservation& mine) {
  mine.slot->reserver.store(0, std::memory_order_release);
  mine.slot = &noSlot;
  mine.handle = 0;
}

// At the end of a thread that has had a reservation: a reservation it still
// has (and does not hold the mutex through) goes, so that the next thread
// that wants the mutex takes it without revoking.
struct DropAtExit {
  ~DropAtExit() {
    Reservation& mine = Mine();
    if (mine.slot == &noSlot || mine.depth != 0) return;
    DropReservation(*mine.slot, Self(), false);
    Detach(mine);
  }
};

void DropReservationAtExit() {
  static thread_local DropAtExit drop;
  (void)drop;
}

// Whether the owner `self`, letting go of the mutex, keeps it reserved: after
// a long enough run of takes, when no other thread may still touch its
// reservation state. A thread keeps at most one reservation: the one it had
// goes.
bool KeepsReserved(MutexSlot& slot, uint64_t self, Reservation& mine) {
  if (slot.runOwner != self || slot.run < slot.runNeeded) return false;
  const uint64_t reserver = slot.reserver.load(std::memory_order_acquire);
  if ((reserver != 0 && reserver != self) || mine.slot == &slot || !ReservationsAvailable()) return false;
  if (mine.slot != &noSlot) {
    DropReservation(*mine.slot, self, true);
    Detach(mine);
  }
  DropReservationAtExit();
  slot.reserver.store(self, std::memory_order_relaxed);
  return true;
}

}  // namespace

MutexHandle CreateMutex() {
  const uint64_t index = Table().next.fetch_add(1, std::memory_order_relaxed);
  const MutexHandle handle = kFirst + index * kStep;
  if (index >= kChunks * kChunkSlots) return handle;  // table full: a handle that never succeeds
  MutexChunk* chunk = ChunkFor(index);
  if (chunk == nullptr) return handle;  // out of memory: the same
  chunk->slots[index % kChunkSlots].state.store(kLive, std::memory_order_release);
  return handle;
}

namespace {

// The wait of a thread whose reservation of the slot was found taken away,
// or being taken away, by an entry that left it again.
bool WaitUnreserved(Reservation& mine, MutexSlot& slot) {
  Detach(mine);
  const uint64_t self = Self();
  if (TryTake(slot, self)) return Owned(slot, self);
  return WaitContended(slot, self);
}

// [the reserving thread] An entry that found the reservation being taken
// away or gone: leaves again and waits as any other thread. Out of line, so
// that the entry itself calls nothing.
[[gnu::noinline]] bool EnterFailed(Reservation& mine, MutexSlot& slot) {
  LeaveReserved(slot);
  return WaitUnreserved(mine, slot);
}

// The wait for a mutex that is not reserved for the calling thread.
[[gnu::noinline]] bool WaitLookedUp(MutexHandle handle) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return false;
  MutexSlot& slot = *found;
  if (Closed(slot)) return false;
  const uint64_t self = Self();
  if (slot.owner.load(std::memory_order_relaxed) == self) {
    ++slot.depth;  // re-entry by the owner
    return true;
  }
  if (TryTake(slot, self)) return Owned(slot, self);
  return WaitContended(slot, self);
}

// The release of a mutex that the calling thread does not hold through its
// reservation.
[[gnu::noinline]] bool ReleaseLookedUp(MutexHandle handle, Reservation& mine) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return false;
  MutexSlot& slot = *found;
  const uint64_t self = Self();
  if (slot.owner.load(std::memory_order_relaxed) != self || slot.depth == 0) return false;
  if (--slot.depth != 0) return true;
  if (KeepsReserved(slot, self, mine)) {
    mine.slot = &slot;
    mine.handle = handle;
    mine.depth = 0;
    mine.owner = self | kReserved;
    GiveBack(slot, mine.owner);
  } else {
    GiveBack(slot);
  }
  return true;
}

}  // namespace

// The paths of the mutex reserved for the calling thread are inlined here,
// everything else kept out of line, so that these two stay small enough to
// need no saved registers.
bool WaitMutex(MutexHandle handle) {
  Reservation& mine = Mine();
  if (handle == mine.handle) [[likely]] {
    // The mutex reserved for this thread (or noSlot, closed, for handle 0
    // without a reservation): no lookup of the handle.
    MutexSlot& slot = *mine.slot;
    if (Closed(slot)) [[unlikely]] return false;
    if (mine.depth > 0) {
      ++mine.depth;  // re-entry by the reserving thread
      return true;
    }
    if (EnterReserved(slot, mine.owner)) [[likely]] {
      mine.depth = 1;
      return true;
    }
    return EnterFailed(mine, slot);
  }
  return WaitLookedUp(handle);
}

bool ReleaseMutex(MutexHandle handle) {
  Reservation& mine = Mine();
  // noSlot is never held: its depth stays 0.
  if (handle == mine.handle && mine.depth > 0) [[likely]] {
    if (--mine.depth == 0) LeaveReserved(*mine.slot);
    return true;
  }
  return ReleaseLookedUp(handle, mine);
}

void CloseMutex(MutexHandle handle) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return;
  found->state.fetch_or(kClosed, std::memory_order_seq_cst);
  found->wakeups.fetch_add(1, std::memory_order_seq_cst);
  found->wakeups.notify_all();
}

}  // namespace plat
