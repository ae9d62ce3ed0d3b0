// Caught signals on Windows: the C runtime's std::signal. A console's
// Ctrl-C runs the handler on a thread of its own, which interrupts no call.
#include "plat/signals.h"

#include <csignal>

namespace plat {

void CatchSignal(int signal, SignalHandler handler, bool) { std::signal(signal, handler); }

void LeaveStopRequestsToOtherThreads() {}

}  // namespace plat
