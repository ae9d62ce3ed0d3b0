// Critical sections and mutexes by handle, across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST(Mutex, BlockedWaiterTakesOverAtTheLastRelease) {
  const plat::MutexHandle m = plat::CreateMutex();
  ASSERT_TRUE(plat::WaitMutex(m));
  ASSERT_TRUE(plat::WaitMutex(m));
  std::atomic<bool> started{false}, owned{false};
  plat::Event mayRelease;
  std::thread waiter([&] {
    started = true;
    owned = plat::WaitMutex(m);
    mayRelease.Wait();
    EXPECT_TRUE(plat::ReleaseMutex(m));
    EXPECT_FALSE(plat::ReleaseMutex(m));  // one wait, one release
  });
  while (!started) std::this_thread::yield();
  // Long enough for the waiter to give up spinning and block.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(owned.load());
  ASSERT_TRUE(plat::ReleaseMutex(m));
  EXPECT_FALSE(owned.load());  // still held once
  ASSERT_TRUE(plat::ReleaseMutex(m));
  mayRelease.Set();
  waiter.join();
  EXPECT_TRUE(owned.load());
  EXPECT_FALSE(plat::ReleaseMutex(m));  // the main thread no longer owns it
  ASSERT_TRUE(plat::WaitMutex(m));
  EXPECT_TRUE(plat::ReleaseMutex(m));
  plat::CloseMutex(m);
}

TEST(Mutex, ManyHandlesAreIndependent) {
  // More mutexes than one block of the handle table holds.
  std::vector<plat::MutexHandle> handles;
  for (int i = 0; i < 600; ++i) handles.push_back(plat::CreateMutex());
  for (plat::MutexHandle h : handles) ASSERT_TRUE(plat::WaitMutex(h));
  std::thread([&] {
    for (plat::MutexHandle h : handles) EXPECT_FALSE(plat::ReleaseMutex(h));
  }).join();
  for (size_t i = 0; i < handles.size(); i += 2) plat::CloseMutex(handles[i]);
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_TRUE(plat::ReleaseMutex(handles[i]));
    EXPECT_EQ(plat::WaitMutex(handles[i]), i % 2 == 1) << i;
  }
  for (size_t i = 1; i < handles.size(); i += 2) EXPECT_TRUE(plat::ReleaseMutex(handles[i]));
  EXPECT_FALSE(plat::WaitMutex(handles.back() + 4 * 1000000));  // never created
  EXPECT_FALSE(plat::WaitMutex(handles.back() + 1));             // not a handle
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
