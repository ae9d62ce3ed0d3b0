// The threads on which the workbench runs the libraries' background work
// (plat/background.h), all joined before the program ends.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

namespace wb {

// While it lives, the libraries' background work runs on threads of its
// own; destroying it waits for them all.
class BackgroundThreads {
 public:
  // [main thread] Installs the runner.
  BackgroundThreads();
  // [main thread] Withdraws the runner and joins every thread it started.
  ~BackgroundThreads();
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;

 private:
  std::mutex mutex_;  // guards threads_
  std::vector<std::thread> threads_;
};

}  // namespace wb
