#include "workbench/run/interrupt.h"

#include <csignal>

#include "plat/signals.h"
#include "plat/window.h"

namespace wb {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void NoteSignal(int signal) {
  gSignal = signal;
  // The window thread sleeps until an event comes: this is one.
  plat::WakeFromSignalHandler();
  // A second request while the run is winding down ends the program at once.
  std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchInterrupts() {
  gSignal = 0;
  plat::SetSignalWakeTarget();
  std::signal(SIGINT, NoteSignal);
  std::signal(SIGTERM, NoteSignal);
#ifdef SIGHUP
  std::signal(SIGHUP, NoteSignal);  // the terminal closed
#endif
#ifdef SIGBREAK
  std::signal(SIGBREAK, NoteSignal);  // Ctrl+Break in a Windows console
#endif
}

void ReleaseInterrupts() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
#ifdef SIGHUP
  std::signal(SIGHUP, SIG_DFL);
#endif
#ifdef SIGBREAK
  std::signal(SIGBREAK, SIG_DFL);
#endif
}

void InterruptWaits(bool on) {
  // After a request its signal is back at the default (a second one ends
  // the program), and what waits is to stop anyway.
  if (gSignal != 0) return;
  plat::CatchSignal(SIGINT, NoteSignal, on);
  plat::CatchSignal(SIGTERM, NoteSignal, on);
#ifdef SIGHUP
  plat::CatchSignal(SIGHUP, NoteSignal, on);
#endif
}

int InterruptSignal() { return gSignal; }

int InterruptExitCode(int signal) { return 128 + signal; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
#endif
#ifdef SIGBREAK
    case SIGBREAK: return "SIGBREAK";
#endif
    default: return "a signal";
  }
}

}  // namespace wb
