// Mutex objects addressed by handle: owned by a thread, re-entrant.
//
// A handle names a slot in a table that only grows: slots are never freed or
// reused, so finding the slot of a handle needs no lock and a closed handle
// stays invalid. A slot is a few atomic words: the owner's thread id, the
// owner's depth (touched only by the owner), its state bits, the number of
// blocked waiters and a wake-up counter that the waiters block on (a futex
// through std::atomic::wait). An uncontended wait is one compare-and-swap,
// an uncontended release one store and one load.
#include <atomic>
#include <cstdint>
#include <new>

#include "plat/sync.h"
#include "plat/thread.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

constexpr uint32_t kLive = 1;    // created
constexpr uint32_t kClosed = 2;  // handle closed: no further waits succeed

struct alignas(64) MutexSlot {
  std::atomic<uint64_t> owner{0};    // thread id, 0 when free
  uint64_t depth = 0;                // ownership levels; only the owner touches it
  std::atomic<uint32_t> state{0};    // kLive | kClosed
  std::atomic<uint32_t> waiters{0};  // threads blocked (or about to block) on `wakeups`
  std::atomic<uint32_t> wakeups{0};  // bumped at every release seen by a waiter and at close
};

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

bool TryTake(MutexSlot& slot, uint64_t self) {
  uint64_t expected = 0;
  return slot.owner.compare_exchange_strong(expected, self, std::memory_order_acquire,
                                            std::memory_order_relaxed);
}

// Frees the mutex and wakes one blocked waiter, if there is one. The store
// of the owner comes before the load of the waiter count, and a waiter counts
// itself before it tries to take the mutex (all sequentially consistent), so
// either the releaser sees the waiter or the waiter sees the free mutex.
[[gnu::always_inline]] inline void GiveBack(MutexSlot& slot) {
  slot.owner.store(0, std::memory_order_seq_cst);
  if (slot.waiters.load(std::memory_order_seq_cst) != 0) {
    slot.wakeups.fetch_add(1, std::memory_order_seq_cst);
    slot.wakeups.notify_one();
  }
}

bool Closed(const MutexSlot& slot) { return (slot.state.load(std::memory_order_acquire) & kClosed) != 0; }

// Called with the mutex just taken by `self` (depth 0).
bool Owned(MutexSlot& slot) {
  if (Closed(slot)) {
    GiveBack(slot);
    return false;
  }
  slot.depth = 1;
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

bool WaitMutex(MutexHandle handle) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return false;
  MutexSlot& slot = *found;
  if (Closed(slot)) return false;
  const uint64_t self = Self();
  if (slot.owner.load(std::memory_order_relaxed) == self) {
    ++slot.depth;  // re-entry by the owner
    return true;
  }
  if (TryTake(slot, self)) return Owned(slot);
  // Contended: the owner usually lets go within microseconds, so spin a
  // little before blocking in the kernel.
  for (int spin = 0; spin < 200; ++spin) {
    CpuRelax();
    if (slot.owner.load(std::memory_order_relaxed) == 0 && TryTake(slot, self)) return Owned(slot);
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
    // Returns when a release or a close has bumped the counter since `seen`.
    slot.wakeups.wait(seen, std::memory_order_seq_cst);
  }
  slot.waiters.fetch_sub(1, std::memory_order_seq_cst);
  return taken ? Owned(slot) : false;
}

bool ReleaseMutex(MutexHandle handle) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return false;
  MutexSlot& slot = *found;
  if (slot.owner.load(std::memory_order_relaxed) != Self() || slot.depth == 0) return false;
  if (--slot.depth == 0) GiveBack(slot);
  return true;
}

void CloseMutex(MutexHandle handle) {
  MutexSlot* found = Find(handle);
  if (found == nullptr) return;
  found->state.fetch_or(kClosed, std::memory_order_seq_cst);
  found->wakeups.fetch_add(1, std::memory_order_seq_cst);
  found->wakeups.notify_all();
}

}  // namespace plat
