#include "workbench/cli/background_threads.h"

#include <exception>
#include <functional>
#include <utility>

#include "plat/background.h"
#include "plat/signals.h"

namespace wb {

BackgroundThreads::BackgroundThreads() {
  plat::SetBackgroundRunner([this](std::function<void()> work) {
    // [any thread]
    std::lock_guard lock(mutex_);
    try {
      threads_.emplace_back([work = std::move(work)] {
        // [worker] A request to stop is for the main thread to take.
        plat::LeaveStopRequestsToOtherThreads();
        work();
      });
      return true;
    } catch (const std::exception&) {
      return false;  // no thread: the work is left undone
    }
  });
}

BackgroundThreads::~BackgroundThreads() {
  plat::SetBackgroundRunner(nullptr);
  std::lock_guard lock(mutex_);
  for (std::thread& t : threads_) t.join();
}

}  // namespace wb
