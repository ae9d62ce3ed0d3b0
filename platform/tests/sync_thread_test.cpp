// Critical sections and mutexes by handle, across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "plat/sync.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 2000;

TEST(Mutex, SerialisesThreadsAndIsReentrant) {
  const plat::MutexHandle m = plat::CreateMutex();
  ASSERT_NE(m, 0u);
  long counter = 0;  // guarded by m only
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(plat::WaitMutex(m));
        ASSERT_TRUE(plat::WaitMutex(m));  // the owner may wait again
        ++counter;
        ASSERT_TRUE(plat::ReleaseMutex(m));
        ++counter;
        ASSERT_TRUE(plat::ReleaseMutex(m));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 2L * kThreads * kRounds);
  plat::CloseMutex(m);
}

TEST(Mutex, OnlyTheOwnerReleasesAndClosedHandlesFail) {
  const plat::MutexHandle m = plat::CreateMutex();
  EXPECT_FALSE(plat::ReleaseMutex(m));  // not owned
  ASSERT_TRUE(plat::WaitMutex(m));
  bool otherReleased = true;
  std::thread([&] { otherReleased = plat::ReleaseMutex(m); }).join();
  EXPECT_FALSE(otherReleased);

  // A waiter blocked when the handle is closed gives up; the owner may still
  // release.
  std::atomic<int> waiterResult{-1};
  std::thread waiter([&] { waiterResult = plat::WaitMutex(m) ? 1 : 0; });
  plat::CloseMutex(m);
  waiter.join();
  EXPECT_EQ(waiterResult.load(), 0);
  EXPECT_TRUE(plat::ReleaseMutex(m));
  EXPECT_FALSE(plat::WaitMutex(m));
  EXPECT_FALSE(plat::ReleaseMutex(m));
  EXPECT_FALSE(plat::WaitMutex(0));
  EXPECT_FALSE(plat::WaitMutex(0xDEAD));
  EXPECT_NE(plat::CreateMutex(), m);  // handles are not reused
}

TEST(CriticalSection, SerialisesThreadsAndIsReentrant) {
  plat::CriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        plat::CriticalSectionGuard outer(section);
        plat::CriticalSectionGuard inner(section);
        ++counter;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(Event, ManualResetWakesEveryWaiter) {
  plat::Event event;
  EXPECT_FALSE(event.WaitFor(0));
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int t = 0; t < 3; ++t) waiters.emplace_back([&] { event.Wait(); ++woken; });
  event.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_TRUE(event.IsSet());
  event.Reset();
  EXPECT_FALSE(event.IsSet());
}

}  // namespace
