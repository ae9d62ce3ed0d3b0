// The message loop, built on each backend's wait and serve calls.
#include "plat/window.h"

namespace plat {

void RunMessageLoop(const std::function<bool()>& keepRunning) {
  constexpr int kRecheckMs = 50;  // how often keepRunning is asked while idle
  RunMessageLoop(keepRunning, [] { return kRecheckMs; });
}

void RunMessageLoop(const std::function<bool()>& keepRunning, const std::function<int()>& idleWaitMs) {
  try {
    while (keepRunning && keepRunning()) {
      WaitForMessages(idleWaitMs ? idleWaitMs() : -1);
      ProcessPendingMessages();
    }
  } catch (...) {
  }
}

}  // namespace plat
