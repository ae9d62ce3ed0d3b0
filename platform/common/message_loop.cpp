// The message loop, built on each backend's wait and serve calls.
#include "plat/window.h"

namespace plat {

void RunMessageLoop(const std::function<bool()>& keepRunning) {
  try {
    constexpr int kRecheckMs = 50;  // how often keepRunning is asked while idle
    while (keepRunning && keepRunning()) {
      WaitForMessages(kRecheckMs);
      ProcessPendingMessages();
    }
  } catch (...) {
  }
}

}  // namespace plat
