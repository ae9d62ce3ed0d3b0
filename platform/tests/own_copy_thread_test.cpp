// A module with its own copy of the layer (plat_own_copy_probe.dll, built on
// Windows only): mutex handles, windows and the message hook are the
// process's, whichever copy made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <thread>
#include <vector>

#include "plat/module.h"
#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/window.h"

namespace {

constexpr uint32_t kAsk = 0x0400 + 5;
constexpr uint32_t kAnswerMe = 0x0400 + 6;

struct OwnCopy {
  uint64_t (*createWindow)() = nullptr;
  void (*destroyWindow)(uint64_t) = nullptr;
  intptr_t (*send)(uint64_t, uint32_t, uintptr_t) = nullptr;
  bool (*waitMutex)(uint64_t) = nullptr;
  bool (*releaseMutex)(uint64_t) = nullptr;
  uint64_t (*createMutex)() = nullptr;

  bool Load() {
    const plat::ModuleHandle m = plat::LoadModule("plat_own_copy_probe.dll");
    if (m == 0) return false;
    auto get = [m](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(plat::GetProcAddress(m, name)); };
    get(createWindow, "OwnCopyCreateWindow");
    get(destroyWindow, "OwnCopyDestroyWindow");
    get(send, "OwnCopySend");
    get(waitMutex, "OwnCopyWaitMutex");
    get(releaseMutex, "OwnCopyReleaseMutex");
    get(createMutex, "OwnCopyCreateMutex");
    return createWindow && destroyWindow && send && waitMutex && releaseMutex && createMutex;
  }
};

class OwnCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!copy.Load()) GTEST_SKIP() << "no module with its own copy of the layer on this system";
  }
  OwnCopy copy;
};

TEST_F(OwnCopyTest, MutexHandlesAreValidInEveryCopy) {
  // Made here, owned there; made there, owned here; closed here, refused there.
  const plat::MutexHandle mine = plat::CreateMutex();
  ASSERT_TRUE(copy.waitMutex(mine));
  EXPECT_TRUE(plat::ReleaseMutex(mine));   // the same mutex, the same owner
  EXPECT_FALSE(plat::ReleaseMutex(mine));  // owned no more
  const plat::MutexHandle theirs = copy.createMutex();
  EXPECT_TRUE(plat::WaitMutex(theirs));
  EXPECT_TRUE(copy.releaseMutex(theirs));
  plat::CloseMutex(mine);
  EXPECT_FALSE(copy.waitMutex(mine));
  plat::CloseMutex(theirs);
}

TEST_F(OwnCopyTest, WindowsOfTheOtherCopyAreFoundSentToAndObserved) {
  const plat::Hwnd theirs = copy.createWindow();
  ASSERT_NE(theirs, 0u);
  const std::vector<plat::Hwnd> mine = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  EXPECT_NE(std::find(mine.begin(), mine.end(), theirs), mine.end());
  EXPECT_TRUE(plat::IsWindow(theirs));
  EXPECT_EQ(plat::WindowThreadId(theirs), plat::Thread::CurrentThreadId());

  // This copy's hook sees the messages their windows handle.
  std::atomic<int> seen{0};
  plat::SetMessageHook([&](plat::Hwnd h, uint32_t msg, uintptr_t, intptr_t) {
    if (h == theirs && msg == kAsk) ++seen;
  });
  EXPECT_EQ(plat::SendMessage(theirs, kAsk, 7, 0), 1007);
  // From another thread: handed to this one, which serves it while it waits.
  std::atomic<intptr_t> fromThread{0};
  std::thread sender([&] { fromThread = plat::SendMessage(theirs, kAsk, 8, 0); });
  while (fromThread.load() == 0) plat::WaitForMessages(10), plat::ProcessPendingMessages();
  sender.join();
  EXPECT_EQ(fromThread.load(), 1008);
  plat::SetMessageHook({});
  EXPECT_EQ(seen.load(), 2);

  // Their copy reaches this copy's windows.
  const plat::Hwnd here = plat::CreateWindow([](uint32_t msg, uintptr_t w, intptr_t) -> intptr_t {
    return msg == kAnswerMe ? static_cast<intptr_t>(w) * 2 : 0;
  });
  EXPECT_EQ(copy.send(here, kAnswerMe, 21), 42);

  copy.destroyWindow(theirs);
  EXPECT_FALSE(plat::IsWindow(theirs));
  EXPECT_EQ(plat::SendMessage(theirs, kAsk, 1, 0), 0);
  const std::vector<plat::Hwnd> after = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  EXPECT_EQ(std::find(after.begin(), after.end(), theirs), after.end());
  plat::DestroyWindow(here);
}

}  // namespace
