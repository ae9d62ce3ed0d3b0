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

// A mutex that one thread has taken many times in a row, with no other
// thread asking for it, is still handed to another thread that asks, whatever
// the first one is doing then.
enum class Keeper { Outside, Inside, Ended, MovedOn };

void TakeMany(plat::MutexHandle m) {
  for (int i = 0; i < 10000; ++i) {
    ASSERT_TRUE(plat::WaitMutex(m));
    ASSERT_TRUE(plat::ReleaseMutex(m));
  }
}

TEST(Mutex, AMutexOneThreadKeepsTakingStillGoesToOthers) {
  for (Keeper keeper : {Keeper::Outside, Keeper::Inside, Keeper::Ended, Keeper::MovedOn}) {
    SCOPED_TRACE(static_cast<int>(keeper));
    const plat::MutexHandle m = plat::CreateMutex();
    plat::Event ready, asked;
    std::atomic<bool> keeperInside{false}, keeperTookAgain{false};
    std::thread thread([&] {
      TakeMany(m);
      if (keeper == Keeper::MovedOn) TakeMany(plat::CreateMutex());
      if (keeper == Keeper::Inside) {
        ASSERT_TRUE(plat::WaitMutex(m));
        ASSERT_TRUE(plat::WaitMutex(m));
        keeperInside = true;
      }
      ready.Set();
      if (keeper == Keeper::Ended) return;
      asked.Wait();
      if (keeper == Keeper::Inside) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        keeperInside = false;
        ASSERT_TRUE(plat::ReleaseMutex(m));
        ASSERT_TRUE(plat::ReleaseMutex(m));
      }
      // The other thread owns it now, or will: it is no longer this one's.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_FALSE(plat::ReleaseMutex(m));
      ASSERT_TRUE(plat::WaitMutex(m));
      keeperTookAgain = true;
      EXPECT_TRUE(plat::ReleaseMutex(m));
    });
    ready.Wait();
    if (keeper == Keeper::Ended) thread.join();
    asked.Set();
    ASSERT_TRUE(plat::WaitMutex(m));
    EXPECT_FALSE(keeperInside.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(keeperTookAgain.load());
    EXPECT_TRUE(plat::ReleaseMutex(m));
    if (thread.joinable()) thread.join();
    EXPECT_EQ(keeperTookAgain.load(), keeper != Keeper::Ended);
    EXPECT_FALSE(plat::ReleaseMutex(m));
    plat::CloseMutex(m);
  }
}

TEST(Mutex, AWaiterForAMutexOneThreadKeepsTakingGivesUpAtClose) {
  const plat::MutexHandle m = plat::CreateMutex();
  plat::Event inside, closed;
  std::thread keeper([&] {
    TakeMany(m);
    ASSERT_TRUE(plat::WaitMutex(m));
    inside.Set();
    closed.Wait();
    EXPECT_TRUE(plat::ReleaseMutex(m));  // the owner may still release
    EXPECT_FALSE(plat::WaitMutex(m));
  });
  inside.Wait();
  std::atomic<int> waiterResult{-1};
  std::thread waiter([&] { waiterResult = plat::WaitMutex(m) ? 1 : 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(waiterResult.load(), -1);
  plat::CloseMutex(m);
  waiter.join();  // while the keeper still holds the mutex
  EXPECT_EQ(waiterResult.load(), 0);
  closed.Set();
  keeper.join();
}

TEST(Mutex, ThreadsTakingItInLongRunsAndTogetherAreSerialised) {
  // Each thread takes the mutex in runs long enough for it to be kept for
  // that thread, alone for a while and then together with the others.
  const plat::MutexHandle m = plat::CreateMutex();
  long counter = 0;  // guarded by m only
  constexpr int kPhases = 8, kRun = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      for (int phase = 0; phase < kPhases; ++phase) {
        if ((phase + t) % 3 != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 0; i < kRun; ++i) {
          ASSERT_TRUE(plat::WaitMutex(m));
          ++counter;
          ASSERT_TRUE(plat::ReleaseMutex(m));
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 3L * kPhases * kRun);
  plat::CloseMutex(m);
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
