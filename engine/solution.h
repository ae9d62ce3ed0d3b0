// The transient solution: preparation of the matrices and arrays, then the
// display steps, each solved linearly or in Newton sub-steps, and the hand-
// over of the measured current to the window.
#pragma once

#include <cstdint>

#include "engine/run_context.h"

namespace engine {

// Message numbers of the solution's errors.
inline constexpr uint16_t kMsgAllShorted = 101;
inline constexpr uint16_t kMsgCycMat = 102;
inline constexpr uint16_t kMsgPointsReached = 104;
inline constexpr uint16_t kMsgCalCompo = 106;
inline constexpr uint16_t kMsgReturnOk = 107;

// Fixed texts of failed allocations of the preparation.
inline constexpr char16_t kTextSetLengthTA[] = u"! Error SetLength TA";
inline constexpr char16_t kTextSetLengthTC[] = u"! Error SetLength TC";
inline constexpr char16_t kTextSetLengthTV[] = u"! Error SetLength TV at AVj";
inline constexpr char16_t kTextSetLengthTP2[] = u"! Error SetLength TP2 at VTp2";
inline constexpr char16_t kTextSetLengthTP[] = u"! Error SetLength TP at VTp";
// A wait for the numerical library's mutex that fails ends the run with this.
inline constexpr char16_t kTextMutexWait[] = u"MathLock wait error";

// Operations of the FuncCompo passes.
inline constexpr uint16_t kOpFirstPass = 5;
inline constexpr uint16_t kOpSecondPass = 6;

// Size of the FuncCompo text buffer, in code units (10000 bytes).
inline constexpr int32_t kFuncTextUnits = 5000;

// [worker] Incidence matrix, CalCompo addresses, mesh matrix, branch arrays,
// start times and the numerical library's mutex.
Flow Prepare(RunContext& ctx);

// [worker] Display steps until the end time, a stop request or an error.
Flow DisplaySteps(RunContext& ctx);

// [worker] One display step solved by the linear solver.
Flow LinearStep(RunContext& ctx);

// [worker] One display step solved in Newton sub-steps, halving the sub-step
// while the iterations do not converge.
Flow SubSteps(RunContext& ctx);

// [worker] Output of a display step: the measured current to the window, the
// next time, the end test.
Flow OutputStep(RunContext& ctx);

// [worker] Fills the parameter block before a solver call.
void FillBlock(RunContext& ctx);

// [worker] Waits for the numerical library's mutex; false, with the wait
// error in s1 (the run then ends through the stop-and-report routine), when
// the wait does not succeed.
bool WaitNumlibMutex(RunContext& ctx);

}  // namespace engine
