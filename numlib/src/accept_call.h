// The accept call (FuncCompo) as the engine makes it, a call per branch and
// step: a quick path for the usual call, inlined into the exported function,
// and the checked path for every other call.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/host_array.h"
#include "host/records.h"
#include "numlib/src/run_context.h"
#include "plat/sync.h"

namespace numlib {

// FuncCompo operations.
inline constexpr uint16_t kFuncSee = 5;
inline constexpr uint16_t kFuncCommit = 6;
// Ok answers of FuncCompo: 2 makes the engine copy Ai[k] into TP[k]; 4 copies nothing.
inline constexpr int16_t kOkCopyCurrentToState = 2;
inline constexpr int16_t kOkNothing = 4;

// The run registry and MathLock once both are made (registry stays null when
// no MathLock could be made: the calls then go the checked way, which takes
// a mutex of the library's own). Constant-initialised, read without a guard
// by the quick path; registry is stored last, with release, so that a reader
// that sees it sees the lock. The registry is guarded by MathLock.
struct QuickAccess {
  plat::MutexHandle lock = 0;
  std::atomic<RunRegistry*> registry{nullptr};
};
extern constinit QuickAccess quickAccess;

// [worker, under MathLock] The accept call with every check the host
// arrays' accessors make; makes the registry and MathLock known to the quick
// path.
Boolean FuncCompoChecked(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex, TI* Ai, double* iq,
                         int32_t branchIndex, char16_t* text, int32_t textUnits, int16_t* Ok) noexcept;

// The accept call of a branch of the context that the registry found last,
// for the usual case: no texts, no device that wants the accept, every array
// long enough. False when the call needs the checked path; the outputs are
// untouched then.
template <uint16_t operation>
[[gnu::always_inline]] inline bool QuickAccept(const RunRegistry& registry, const TBlockPar& block,
                                               int32_t recordIndex, const TI& Ai, double* iq, int32_t branchIndex,
                                               int16_t* Ok) {
  if (!registry.LastKnows(block, recordIndex, branchIndex)) [[unlikely]] return false;
  const RunContext* const c = &registry.Last();
  const uint32_t k = static_cast<uint32_t>(branchIndex);
  if (!block.Aj.InRange(k) || !Ai.InRange(k)) [[unlikely]] return false;
  const double current = block.Aj.Data[k];
  if constexpr (operation == kFuncSee) {
    // wantsAccept holds every branch of the context, or none while unknown.
    if (c->wantsAccept.empty() || c->wantsAccept[k] != 0 ||
        (c->pendingReports.size() | c->failureReport.size()) != 0) [[unlikely]]
      return false;
    Ai.Data[k] = current;
    *iq = current;
    *Ok = kOkNothing;
  } else {
    if (!block.Vm.InRange(k) || !block.Vj.InRange(k) || !block.Am.InRange(k)) [[unlikely]] return false;
    block.Vm.Data[k] = block.Vj.Data[k];
    block.Am.Data[k] = current;
    Ai.Data[k] = current;
    *iq = current;
    *Ok = kOkCopyCurrentToState;
  }
  return true;
}

// The call for one of the two operations, made once for each, so that the
// operation need not be kept across the wait. A call that the quick path
// does not serve has changed nothing, and goes the checked way from the
// start.
template <uint16_t operation>
[[gnu::always_inline]] inline Boolean AcceptCall(TBlockPar* blockCopy, int32_t recordIndex, TI* Ai, double* iq,
                                                 int32_t branchIndex, char16_t* text, int32_t textUnits,
                                                 int16_t* Ok) {
  if (quickAccess.registry.load(std::memory_order_acquire) != nullptr) [[likely]] {
    if (!plat::WaitMutex(quickAccess.lock)) [[unlikely]] return 1;
    const bool done = QuickAccept<operation>(*quickAccess.registry.load(std::memory_order_relaxed), *blockCopy,
                                             recordIndex, *Ai, iq, branchIndex, Ok);
    plat::ReleaseMutex(quickAccess.lock);
    if (done) [[likely]] return 0;
  }
  return FuncCompoChecked(blockCopy, operation, recordIndex, Ai, iq, branchIndex, text, textUnits, Ok);
}

// [worker, under MathLock] FuncCompo.
[[gnu::always_inline]] inline Boolean AcceptCallOf(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex,
                                                   TI* Ai, double* iq, int32_t branchIndex, Boolean /*flag*/,
                                                   char16_t* text, int32_t textUnits, int16_t* Ok) noexcept {
  if (Ok == nullptr) [[unlikely]] return 1;
  *Ok = kOkNothing;
  if (blockCopy == nullptr || Ai == nullptr || iq == nullptr) [[unlikely]] return 1;
  if (operation == kFuncSee)
    return AcceptCall<kFuncSee>(blockCopy, recordIndex, Ai, iq, branchIndex, text, textUnits, Ok);
  if (operation == kFuncCommit)
    return AcceptCall<kFuncCommit>(blockCopy, recordIndex, Ai, iq, branchIndex, text, textUnits, Ok);
  return FuncCompoChecked(blockCopy, operation, recordIndex, Ai, iq, branchIndex, text, textUnits, Ok);
}

}  // namespace numlib
