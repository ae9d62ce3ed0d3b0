// Background work goes to the host's runner, or nowhere when there is none.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "plat/background.h"

namespace {

// Puts in turn no runner, a refusing one and an accepting one in place, and checks that
// RunInBackground returns false unless the work was taken.
TEST(Background, WorkRunsOnlyWhereTheHostTakesIt) {
  std::atomic<int> runs{0};
  auto work = [&runs] { ++runs; };

  plat::SetBackgroundRunner(nullptr);
  EXPECT_FALSE(plat::RunInBackground(work));

  plat::SetBackgroundRunner([](std::function<void()>) { return false; });
  EXPECT_FALSE(plat::RunInBackground(work));

  std::vector<std::thread> threads;
  plat::SetBackgroundRunner([&threads](std::function<void()> w) {
    threads.emplace_back(std::move(w));
    return true;
  });
  EXPECT_TRUE(plat::RunInBackground(work));
  EXPECT_TRUE(plat::RunInBackground(work));
  // The runner holds `threads` by reference, so it must be gone before that vector is.
  plat::SetBackgroundRunner(nullptr);
  EXPECT_FALSE(plat::RunInBackground(work));
  // Only after the joins is the count final: two accepted calls, 2.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(runs.load(), 2);
}

}  // namespace
