// Ctrl-C, termination requests and a closed terminal during a run: SIGINT,
// SIGTERM, SIGHUP and SIGBREAK (Ctrl+Break in a Windows console), where the
// system has them, are noted, not acted on, so that the run loop can switch
// the instrument off as a user would and the run's outputs are still written.
#pragma once

namespace wb {

// [ui thread] Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGBREAK
// (again: a second call keeps them) and forgets an earlier request. A
// request wakes the calling thread's wait for messages
// (plat::WakeFromSignalHandler).
void CatchInterrupts();

// [ui thread] Puts the default handlers back.
void ReleaseInterrupts();

// [ui thread] While `on`, a request also ends a wait for input or output:
// reading the netlist from a pipe, a terminal or a FIFO with no writer yet,
// or opening an output that is a FIFO no one reads, fails with EINTR
// instead of waiting on (the caller then looks at InterruptSignal).
void InterruptWaits(bool on);

// [ui thread] InterruptWaits for the lifetime of the object.
class WaitsInterrupted {
 public:
  WaitsInterrupted() { InterruptWaits(true); }
  ~WaitsInterrupted() { InterruptWaits(false); }
  WaitsInterrupted(const WaitsInterrupted&) = delete;
  WaitsInterrupted& operator=(const WaitsInterrupted&) = delete;
};

// [any thread] The signal that asked the run to stop (SIGINT, SIGTERM, SIGHUP, SIGBREAK), or 0.
int InterruptSignal();

// The exit code of a run stopped by `signal`: 128 + its number (130, 143, 129, 149).
int InterruptExitCode(int signal);

// "SIGINT", "SIGTERM", "SIGHUP", "SIGBREAK".
const char* SignalName(int signal);

}  // namespace wb
