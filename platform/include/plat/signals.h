// Signals a program catches (SIGINT, SIGTERM, ...: std::signal's numbers),
// and what a caught one does to the call it arrives in.
#pragma once

#include "plat/types.h"

namespace plat {

using SignalHandler = void (*)(int);

// [main thread] Installs `handler` for `signal`. With `interrupting`, a call
// that waits for input when the signal arrives (reading a pipe or a
// terminal, opening a FIFO that has no writer yet) gives up with EINTR, so
// that the program can stop instead of waiting on; without, it waits on
// after the handler, as after std::signal. On Windows std::signal's: a
// console's Ctrl-C runs the handler on a thread of its own and the waiting
// call goes on.
PLAT_API void CatchSignal(int signal, SignalHandler handler, bool interrupting);

// [any thread] Keeps the requests to stop (SIGINT, SIGTERM, SIGHUP) from the
// calling thread, so that the system hands them to the main thread, whose
// wait they are to end: a thread doing background work would take one
// and leave the main thread waiting on. Nothing to do on Windows, where a
// console's Ctrl-C runs on a thread of its own.
PLAT_API void LeaveStopRequestsToOtherThreads();

}  // namespace plat
