// Caught signals on POSIX: sigaction, with SA_RESTART unless the signal is
// to interrupt a waiting call; a thread's signal mask keeps them from it.
#include "plat/signals.h"

#include <pthread.h>
#include <signal.h>

namespace plat {

void CatchSignal(int signal, SignalHandler handler, bool interrupting) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = interrupting ? 0 : SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void LeaveStopRequestsToOtherThreads() {
  sigset_t requests;
  sigemptyset(&requests);
  sigaddset(&requests, SIGINT);
  sigaddset(&requests, SIGTERM);
  sigaddset(&requests, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &requests, nullptr);
}

}  // namespace plat
