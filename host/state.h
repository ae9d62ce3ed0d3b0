// The per-instrument state TVarDll: ties the host's tables, the instrument
// window and the worker thread of a run together.
//
// Lifetime (reference count): ChangeCompo creates the state with one
// reference, which belongs to the window. A worker thread takes a second
// reference (RetainVarDll) on the ui thread before it is started and drops it
// (ReleaseVarDll) as the last thing its thread body does. The window drops
// its reference when it is destroyed. Whichever of the two comes last frees
// the block, exactly once, so the state outlives a worker that was asked to
// stop and is still finishing its step. Nothing else frees it.
//
// Sharing: the window writes the display settings on the ui thread; the
// worker writes the run's values before each synchronous message and the
// window reads them while the worker waits (no lock needed). After the window
// is gone, PMesure must not be used: the window clears it (on the ui thread)
// before it releases its reference, and a worker reaches the window only
// through its handle, whose sends fail cleanly once the window is destroyed.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/records.h"

class TRunWindow;  // the instrument window as the worker sees it (engine/run_window.h)
class TCalMesure;  // the worker thread of a run (engine/cal_mesure.h)

inline constexpr int kMesVIColumns = 160;  // columns of the trace
inline constexpr int kSChUnits = 31;       // UTF-16 units of the range label sCh

struct TVarDll {
  TRunWindow* PMesure;       // the instrument window of this state
  TCalMesure* PCalMesure;    // worker of the current or last run
  uint16_t INbrComposant;    // highest index of the host's component table
  uint16_t JNbrComposant;    // next free (then highest) branch-record index of the run
  uint16_t IPosDroit;        // index of this instrument in the host's component table
  uint16_t JCompo;           // index of the instrument's own branch record
  PPTa PA;                   // address of the host's component table variable
  PTabd PD;                  // address of the host's library table variable
  PPTp Parms;                // address of the host's parameter array variable
  Boolean auto_;             // "auto": Newton iterations (host parameter 10 not 0)
  Boolean BoolT;             // time-base dial at "Off": time per division from host parameter 1
  double Dy1;                // amperes per division in force for the display
  double Dy;                 // amperes per division of the range dial's position
  int32_t IDt;               // time-base dial position 0 .. 26
  int32_t IDy1;              // current-range dial position 0 .. 17
  int32_t Ipos1;             // height of the zero line in pixels (16 x position dial, 80 centre)
  int32_t l;                 // engine working value; after the topology the highest vertex number
  char16_t sCh[kSChUnits];   // label text of the current range, zero-padded
  int32_t MesVI[kMesVIColumns];  // row of the trace at each column
  Boolean ActivJournal;      // journal flag: run reports go to the host only while true
  int32_t Ni;                // Newton iterations allowed per sub-step
  double Dt;                 // seconds per division in force during a run
  double XDt;                // seconds per division chosen
  double Dxt;                // simulated time at the end of the sub-step being solved
  double Dxt2;               // simulated time of the current display step
  double Dft;                // end time of the run in seconds (1e37: none)
  int32_t iB;                // sub-steps per display step
  double T;                  // time step of the solution
  double VTa;                // host parameter 0
  union {
    float r1;                // measured current of the display step, amperes
    uint32_t ri;             // the same 32 bits, as sent in WM_USER
  };
  std::atomic<int32_t> RefCount;  // owners holding the block (window, worker); not a protocol field
};

using TPVDll = TVarDll*;

namespace host {

// [ui thread] A new state, every field zero, with one reference (the window's).
// Throws std::bad_alloc when memory runs out.
TPVDll NewVarDll();

// [any thread] Takes one more reference (a worker, before it starts).
void RetainVarDll(TPVDll state);

// [any thread] Drops one reference; the last one frees the state. nullptr is ignored.
void ReleaseVarDll(TPVDll state);

// Entry k of the state's MesVI; throws RangeError outside 0 .. 159.
int32_t& MesVIAt(TVarDll& state, int64_t k);

}  // namespace host
