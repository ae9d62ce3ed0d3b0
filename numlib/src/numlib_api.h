// The numerical library's functions as the engine calls them, with the
// signatures of outside/numlib.h. None throws: every one catches everything
// and answers with its failure result. exports.cpp gives them their exported
// C names.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "plat/types.h"

namespace numlib {

// [any thread] The process-wide mutex that serialises the solver calls; the
// same handle for every caller.
plat::MutexHandle MathLockHandle() noexcept;

// [any thread] Fundamental loop matrix of the incidence matrix into `mesh`.
// True (failure) for inconsistent sizes, a malformed incidence row or a graph
// that does not connect every vertex.
Boolean CycMatCall(TA* incidence, int32_t highestBranch, int32_t highestVertexMinus1, TA* mesh,
                   int32_t branchesMinusVertices) noexcept;

// [worker, under MathLock] One Newton iteration of the sub-step the block
// describes; true while not converged (or on an error).
Boolean NewtonCall(TBlockPar* block) noexcept;

// [worker, under MathLock] Acceptance of a converged sub-step for one branch:
// operation 5 lets the device see the result, operation 6 commits it.
Boolean FuncCompoCall(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex, TI* Ai, double* iq,
                      int32_t branchIndex, Boolean flag, char16_t* text, int32_t textUnits,
                      int16_t* Ok) noexcept;

// [worker, under MathLock] One whole display step; 0 on success.
int32_t CalCirLinCall(TBlockPar* block, int32_t mode, double value) noexcept;

// [any thread] For the host: the notes of the runs whose linear steps failed
// since the last call (such a step measures 0 and the run goes on, so the
// engine reports nothing of it). Writes whole notes, each ended by ";", into
// `text` (zero-terminated within textUnits) and forgets them; returns how
// many it wrote. Notes that did not fit are kept for the next call.
int32_t TakeRunNotesCall(char16_t* text, int32_t textUnits) noexcept;

// [any thread] Engineering text of a value, zero-terminated within textUnits.
void FloatToStrElcCall(double value, char16_t* text, int32_t textUnits) noexcept;

// Test and benchmark hooks: the work done since the start of the run of this
// block (all -1 when the library holds no context for it).
struct RunCounts {
  int64_t factorisations = -1;  // numerical LU factorisations
  int64_t solutions = -1;       // linear solutions (one per Newton iteration)
  int64_t steps = -1;           // internal steps accepted
  int64_t rejections = -1;      // internal steps tried again shorter
};
RunCounts CountsOfRun(const TBlockPar& block) noexcept;
int64_t FactorisationsOfRun(const TBlockPar& block) noexcept;

}  // namespace numlib
