// Everything one run works on, passed explicitly to each pass of the run.
//
// The worker (TCalMesure) owns one RunContext for the duration of its thread
// body. The host arrays in it are in the host's format because the other
// component libraries and the numerical library read and write them in place
// (PR through its address, the solution arrays through the parameter block).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/matrix_block.h"
#include "host/records.h"
#include "host/state.h"
#include "plat/thread.h"
#include "plat/types.h"

namespace engine {

// How a pass ends.
enum class Flow : uint8_t {
  Continue,  // go on with the next pass
  Report,    // end the run through the stop-and-report routine, text in s1
  Quiet,     // end the run at once, without the stop-and-report routine
};

struct RunContext {
  RunContext(TVarDll& state, plat::Hwnd window, plat::Thread& worker)
      : state(state), window(window), worker(worker) {}
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  TVarDll& state;        // PDDllT: the instrument state of the starting window
  plat::Hwnd window;     // Hwdle: the instrument window
  plat::Thread& worker;  // the thread running the run (stop and pause requests)
  // The worker as the state names it in PCalMesure; a run whose worker is no
  // longer the state's makes no change to the window.
  const TCalMesure* self = nullptr;

  // [worker] The stop test: waits while a pause is requested (holding no
  // lock), then tells whether a stop was requested.
  bool StopRequested() { return worker.WaitWhilePaused(); }

  // Assembly.
  TBlockPar BlkPar{};           // parameter block of the run
  std::u16string s1;            // text reported when the run ends
  Boolean Err = 0;              // result of the last InitParCompo call
  bool PtInter = false;         // journal flag as the run (or display step) began
  std::vector<int32_t> AiRi;    // per placed component: index of its first record in PR
  PTRc PR{};                    // the run's branch records
  int32_t capacity = 0;         // record capacity while the components are assembled
  int64_t PRReserved = 0;       // records PR's block holds while it grows (host::GrowHostArray)
  uint16_t runningNumber = 0;   // running record number handed to InitParCompo

  // Topology.
  int32_t b = -1;               // highest branch number

  // Solution.
  BlockMatrix TA_;              // incidence matrix (branches x vertices)
  BlockMatrix TC;               // mesh matrix
  TI TV{}, TVj{}, TX{}, TVp{}, Ai{}, AV{}, AVj{}, TP{}, VTp{};  // per branch
  TI TP2{}, VTp2{};             // per placed component
  int32_t MaxPt = 0;            // largest number of sub-steps per display step
  int32_t i5 = 0;               // sub-steps completed in the display step
  plat::MutexHandle hMutex = 0; // the numerical library's mutex
  int16_t Ok = 0;               // FuncCompo: which values to copy
  double iq = 0;                // FuncCompo: current out-value
  uint16_t TypOp = 0;           // FuncCompo: operation
  double stepStart = 0;         // simulated time at which the current display step starts
  // The display steps' ends are counted from the time the time base in force
  // took over, so that they are that time plus a multiple of the step, each
  // rounded once: added up step by step, 160 steps of 62.5 us missed 10 ms.
  double stepBase = 0;          // simulated time at which the time base in force took over
  int64_t stepsFromBase = 0;    // display steps from stepBase to the end of the current one
  bool stepFailed = false;      // the display step's linear solve failed: it measures no current
  // FuncCompo text buffer, allocated once per run and handed to every call.
  // Every code unit is zero except those a library wrote beyond the end of
  // the text it returned; AnoUsed counts the units the last call's text and
  // its terminator took, which are cleared before the next call (0 after a
  // call that left no text: its terminator, the first unit, is zero).
  std::vector<char16_t> Ano;
  std::size_t AnoUsed = 0;

  // Reports.
  bool captionRead = false;     // the window caption has been read
  std::u16string caption;       // the window caption (fixed while the window lives)
};

// Host parameter i, read through the state's Parms (RangeError beyond the end).
// Inline: a display step reads several of them.
inline double HostParam(const RunContext& ctx, int64_t i) { return host::AtVar(ctx.state.Parms, i); }

// x rounded up to an Integer; engine::Fault (overflow) outside the Integer range.
int32_t CeilToInteger(double x);

}  // namespace engine
