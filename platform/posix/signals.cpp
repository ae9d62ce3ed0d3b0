// Caught signals on POSIX: sigaction, with SA_RESTART unless the signal is
// to interrupt a waiting call.
#include "plat/signals.h"

#include <signal.h>

namespace plat {

void CatchSignal(int signal, SignalHandler handler, bool interrupting) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = interrupting ? 0 : SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace plat
