// The exported names of the numerical library.
#include <type_traits>

#include "numlib/src/accept_call.h"
#include "numlib/src/numlib_api.h"
#include "numlib/run_notes.h"
#include "outside/numlib.h"

#define NUMLIB_EXPORT extern "C" __attribute__((visibility("default")))

// [any thread]
NUMLIB_EXPORT plat::MutexHandle MathLock() { return numlib::MathLockHandle(); }

// [worker]
NUMLIB_EXPORT Boolean CycMat(TA* incidence, int32_t highestBranch, int32_t highestVertexMinus1, TA* mesh,
                             int32_t branchesMinusVertices) {
  return numlib::CycMatCall(incidence, highestBranch, highestVertexMinus1, mesh, branchesMinusVertices);
}

// [worker, under MathLock]
NUMLIB_EXPORT Boolean Newton(TBlockPar* block) { return numlib::NewtonCall(block); }

// [worker, under MathLock] A call per branch and step: the accept call's
// quick path is inlined here, not reached through FuncCompoCall.
NUMLIB_EXPORT Boolean FuncCompo(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex, TI* Ai,
                                double* iq, int32_t branchIndex, Boolean flag, char16_t* text, int32_t textUnits,
                                int16_t* Ok) {
  return numlib::AcceptCallOf(blockCopy, operation, recordIndex, Ai, iq, branchIndex, flag, text, textUnits, Ok);
}

// [worker, under MathLock]
NUMLIB_EXPORT int32_t CalCirLin(TBlockPar* block, int32_t mode, double value) {
  return numlib::CalCirLinCall(block, mode, value);
}

// [any thread]
NUMLIB_EXPORT void FloatToStrElc(double value, char16_t* text, int32_t textUnits) {
  numlib::FloatToStrElcCall(value, text, textUnits);
}

// [any thread] Not called by the instrument: the host's own question about
// what its runs met (numlib/run_notes.h).
NUMLIB_EXPORT int32_t TakeRunNotes(char16_t* text, int32_t textUnits) {
  return numlib::TakeRunNotesCall(text, textUnits);
}

static_assert(std::is_same_v<decltype(&MathLock), TMathLock>);
static_assert(std::is_same_v<decltype(&CycMat), TCycMat>);
static_assert(std::is_same_v<decltype(&Newton), TNewton>);
static_assert(std::is_same_v<decltype(&FuncCompo), TFuncCompo>);
static_assert(std::is_same_v<decltype(&CalCirLin), TCalCirLin>);
static_assert(std::is_same_v<decltype(&FloatToStrElc), TFloatToStrElc>);
static_assert(std::is_same_v<decltype(&TakeRunNotes), TTakeRunNotes>);
