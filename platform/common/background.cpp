// The host's runner of background work.
#include "plat/background.h"

#include <mutex>
#include <utility>

namespace plat {

namespace {

struct Runner {
  std::mutex mutex;
  BackgroundRunner run;
};

Runner& TheRunner() {
  static Runner* runner = new Runner;  // lives for the process
  return *runner;
}

}  // namespace

void SetBackgroundRunner(BackgroundRunner runner) {
  std::lock_guard lock(TheRunner().mutex);
  TheRunner().run = std::move(runner);
}

bool RunInBackground(std::function<void()> work) {
  BackgroundRunner run;
  {
    std::lock_guard lock(TheRunner().mutex);
    run = TheRunner().run;
  }
  return run && run(std::move(work));
}

}  // namespace plat
