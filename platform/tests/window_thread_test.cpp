// Windows and synchronous messages across threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/window.h"

namespace {

constexpr uint32_t kPing = 0x401;
constexpr uint32_t kRelay = 0x402;

TEST(Window, SendFromOwnerCallsTheHandlerDirectly) {
  uint64_t handlerThread = 0;
  plat::Hwnd w = plat::CreateWindow([&](uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
    handlerThread = plat::Thread::CurrentThreadId();
    return msg == kPing ? static_cast<intptr_t>(wp) + lp : -1;
  });
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(plat::IsWindow(w));
  EXPECT_EQ(plat::WindowThreadId(w), plat::Thread::CurrentThreadId());
  EXPECT_EQ(plat::SendMessage(w, kPing, 40, 2), 42);
  EXPECT_EQ(handlerThread, plat::Thread::CurrentThreadId());
  plat::DestroyWindow(w);
  EXPECT_FALSE(plat::IsWindow(w));
  EXPECT_EQ(plat::SendMessage(w, kPing, 40, 2), 0);
  EXPECT_EQ(plat::SendMessage(0, kPing, 1, 1), 0);
}

TEST(Window, ThreadWindowsListsTheLiveWindowsOfThatThreadOnly) {
  const auto none = [](uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
  const plat::Hwnd mine = plat::CreateWindow(none);
  plat::Hwnd theirs = 0;
  uint64_t theirThread = 0;
  std::thread other([&] {
    theirs = plat::CreateWindow(none);
    theirThread = plat::Thread::CurrentThreadId();
  });
  other.join();  // the thread's end destroys its window
  const std::vector<plat::Hwnd> listed = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  EXPECT_NE(std::find(listed.begin(), listed.end(), mine), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), theirs), listed.end());
  EXPECT_TRUE(plat::ThreadWindows(theirThread).empty());
  plat::DestroyWindow(mine);
  const std::vector<plat::Hwnd> after = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  EXPECT_EQ(std::find(after.begin(), after.end(), mine), after.end());
}

TEST(Window, SendFromAnotherThreadRunsOnTheOwnerAndWaits) {
  std::vector<uint64_t> handlerThreads;  // only touched on this thread
  plat::Hwnd w = plat::CreateWindow([&](uint32_t, uintptr_t wp, intptr_t) -> intptr_t {
    handlerThreads.push_back(plat::Thread::CurrentThreadId());
    return static_cast<intptr_t>(wp) * 2;
  });
  std::atomic<bool> done{false};
  std::vector<intptr_t> results;
  std::thread sender([&] {
    for (uintptr_t i = 1; i <= 50; ++i) results.push_back(plat::SendMessage(w, kPing, i, 0));
    int ran = 0;
    plat::CallOnWindowThread(w, [&] { ran = handlerThreads.size() == 50 ? 1 : 2; });
    EXPECT_EQ(ran, 1);  // ran on the owner, after every message
    done = true;
    plat::WakeThread(plat::WindowThreadId(w));
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  sender.join();
  ASSERT_EQ(results.size(), 50u);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], intptr_t(2 * (i + 1)));
  for (uint64_t id : handlerThreads) EXPECT_EQ(id, plat::Thread::CurrentThreadId());
  plat::DestroyWindow(w);
}

// Two threads that each own a window and send to each other's window, from
// inside handlers and at the same time: neither may block the other.
TEST(Window, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  std::atomic<plat::Hwnd> windowB{0};
  plat::Event bReady, bDone;
  constexpr int kRounds = 200;

  // Window A on this thread: kRelay forwards to B, kPing answers.
  plat::Hwnd windowA = plat::CreateWindow([&](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
    if (msg == kRelay) return plat::SendMessage(windowB.load(), kPing, wp, 0) + 1;
    return static_cast<intptr_t>(wp) + 1000;
  });

  std::atomic<int> bMismatches{0};
  std::thread b([&] {
    windowB = plat::CreateWindow([&](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
      // Nested: B's handler calls back into A while A waits for B.
      if (msg == kPing && wp % 2 == 0) return plat::SendMessage(windowA, kPing, wp, 0) - 1000 + 1;
      return static_cast<intptr_t>(wp);
    });
    bReady.Set();
    for (int i = 0; i < kRounds; ++i) {
      if (plat::SendMessage(windowA, kPing, uintptr_t(i), 0) != i + 1000) ++bMismatches;
    }
    bDone.Set();
    plat::RunMessageLoop([&] { return plat::IsWindow(windowA); });
    plat::DestroyWindow(windowB.load());
  });

  bReady.Wait();
  // While B floods A, A sends to B, whose handler sometimes sends back to A.
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(plat::SendMessage(windowB.load(), kPing, uintptr_t(i), 0), i % 2 == 0 ? i + 1 : i);
    EXPECT_EQ(plat::SendMessage(windowA, kRelay, uintptr_t(i), 0), (i % 2 == 0 ? i + 1 : i) + 1);
  }
  plat::RunMessageLoop([&] { return !bDone.IsSet(); });
  plat::DestroyWindow(windowA);
  plat::WakeThread(plat::WindowThreadId(windowB.load()));
  b.join();
  EXPECT_EQ(bMismatches.load(), 0);
}

TEST(Window, DestroyedWindowAnswersWaitingAndLaterSendsWithZero) {
  std::atomic<int> handlerCalls{0};
  plat::Hwnd w = plat::CreateWindow([&](uint32_t, uintptr_t, intptr_t) -> intptr_t { return ++handlerCalls; });
  std::atomic<intptr_t> result{-1};
  std::atomic<bool> called{true};
  std::thread sender([&] { result = plat::SendMessage(w, kPing, 0, 0); });
  std::thread caller([&] { called = plat::CallOnWindowThread(w, [] {}); });
  // Destroy the window once a call waits for this thread, before serving it;
  // a call arriving later finds no window.
  while (!plat::WaitForMessages(-1)) {
  }
  plat::DestroyWindow(w);
  // Serve whatever has arrived, until both callers have their answer.
  while (result.load() == -1 || called.load()) {
    plat::WaitForMessages(10);
    plat::ProcessPendingMessages();
  }
  sender.join();
  caller.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(called.load());
  EXPECT_EQ(handlerCalls.load(), 0);
  EXPECT_FALSE(plat::CallOnWindowThread(w, [] { ADD_FAILURE() << "ran on a destroyed window"; }));
}

TEST(Window, SendsToAThreadThatEndedReturnZero) {
  std::atomic<plat::Hwnd> w{0};
  plat::Event created, sent;
  std::thread owner([&] {
    w = plat::CreateWindow([](uint32_t, uintptr_t, intptr_t) -> intptr_t { return 7; });
    created.Set();
    // Ends without serving anything and without destroying its window.
  });
  created.Wait();
  owner.join();
  EXPECT_FALSE(plat::IsWindow(w.load()));
  EXPECT_EQ(plat::SendMessage(w.load(), kPing, 0, 0), 0);
}

// Threads remember the window they used last; a destroyed window's handler
// still goes with DestroyWindow, and what was sent before reached it.
TEST(Window, DestroyReleasesTheHandlerOfAWindowJustSentTo) {
  auto token = std::make_shared<int>(0);
  plat::Hwnd w = plat::CreateWindow([token](uint32_t, uintptr_t wp, intptr_t) -> intptr_t {
    *token += static_cast<int>(wp);
    return 1;
  });
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (int i = 0; i < 20; ++i) plat::SendMessage(w, kPing, 1, 0);
    done = true;
    plat::WakeThread(plat::WindowThreadId(w));
    // This thread goes on, its last window remembered.
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  EXPECT_EQ(plat::SendMessage(w, kPing, 1, 0), 1);
  plat::DestroyWindow(w);
  EXPECT_EQ(*token, 21);
  EXPECT_EQ(token.use_count(), 1);
  sender.join();
}

// A sender may end as soon as its send returns, while the owner that
// answered may still be looking whether it sleeps.
TEST(Window, SendersEndingRightAfterTheirAnswerLeaveTheOwnerSound) {
  std::atomic<int> served{0};
  plat::Hwnd w = plat::CreateWindow([&](uint32_t, uintptr_t, intptr_t) -> intptr_t { return ++served; });
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int i = 0; i < 40; ++i) {
    senders.emplace_back([&] {
      if (plat::SendMessage(w, kPing, 0, 0) > 0) ++answered;
      if (answered == 40) plat::WakeThread(plat::WindowThreadId(w));
    });
  }
  plat::RunMessageLoop([&] { return answered.load() < 40; });
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(served.load(), 40);
  plat::DestroyWindow(w);
}

TEST(Window, HookSeesEveryMessageOnTheOwnerBeforeTheHandler) {
  std::mutex logMutex;
  std::vector<std::string> log;
  plat::Hwnd w = plat::CreateWindow([&](uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
    std::lock_guard lock(logMutex);
    log.push_back("handler " + std::to_string(msg));
    return 0;
  });
  const uint64_t owner = plat::Thread::CurrentThreadId();
  plat::SetMessageHook([&](plat::Hwnd h, uint32_t msg, uintptr_t wp, intptr_t lp) {
    std::lock_guard lock(logMutex);
    log.push_back("hook " + std::to_string(msg) + (h == w ? "" : " wrong window") +
                  (plat::Thread::CurrentThreadId() == owner ? "" : " wrong thread") +
                  (wp == 5 && lp == -6 ? "" : " wrong parameters"));
  });
  plat::SendMessage(w, 1, 5, -6);
  std::atomic<bool> done{false};
  std::thread other([&] {
    plat::SendMessage(w, 2, 5, -6);
    plat::CallOnWindowThread(w, [] {});  // not a message: not hooked
    done = true;
    plat::WakeThread(owner);
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  other.join();
  plat::SetMessageHook(nullptr);
  plat::SendMessage(w, 3, 5, -6);
  plat::DestroyWindow(w);
  EXPECT_EQ(log, (std::vector<std::string>{"hook 1", "handler 1", "hook 2", "handler 2", "handler 3"}));
}

TEST(Window, ThrowingHandlerGivesZero) {
  plat::Hwnd w = plat::CreateWindow([](uint32_t, uintptr_t, intptr_t) -> intptr_t { throw std::runtime_error("boom"); });
  EXPECT_EQ(plat::SendMessage(w, kPing, 0, 0), 0);
  std::atomic<bool> done{false};
  intptr_t fromOther = -1;
  std::thread other([&] {
    fromOther = plat::SendMessage(w, kPing, 0, 0);
    done = true;
    plat::WakeThread(plat::WindowThreadId(w));
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  other.join();
  EXPECT_EQ(fromOther, 0);
  plat::DestroyWindow(w);
}

TEST(Cursor, IsOneProcessWideValue) {
  plat::SetCursor(plat::kCursorHourglass);
  int seen = 0;
  std::thread([&] { seen = plat::GetCursor(); }).join();
  EXPECT_EQ(seen, plat::kCursorHourglass);
  plat::SetCursor(plat::kCursorDefault);
  EXPECT_EQ(plat::GetCursor(), plat::kCursorDefault);
}

}  // namespace
