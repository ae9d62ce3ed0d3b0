// plat::Thread: suspended creation, self-freeing, stop flag, pause and resume.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "plat/sync.h"
#include "plat/thread.h"

namespace {

// A thread whose body is a function of the thread itself.
class FnThread : public plat::Thread {
 public:
  // The event is borrowed, not owned: it must outlive this object. Null means nobody is told of
  // the destruction.
  explicit FnThread(std::function<void(FnThread&)> body, plat::Event* destroyed = nullptr)
      : body_(std::move(body)), destroyed_(destroyed) {}
  // Runs before body_ and the base class are destroyed, so the event says that deletion has begun.
  ~FnThread() override {
    if (destroyed_) destroyed_->Set();
  }

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(FnThread&)> body_;
  plat::Event* destroyed_;
};

// A second Start() also returns true but does not run the body again, hence one run. The id is 0
// until the start, and a priority set before it is still reported after the end.
TEST(Thread, CreatedSuspendedAndStartedOnce) {
  std::atomic<int> runs{0};
  std::atomic<uint64_t> bodyThread{0};
  FnThread t([&](FnThread&) {
    ++runs;
    bodyThread = plat::Thread::CurrentThreadId();
  });
  EXPECT_EQ(t.ThreadId(), 0u);
  EXPECT_FALSE(t.Finished());
  t.SetPriority(plat::Priority::Lower);
  ASSERT_TRUE(t.Start());
  EXPECT_TRUE(t.Start());
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(t.ThreadId(), bodyThread.load());
  EXPECT_NE(bodyThread.load(), plat::Thread::CurrentThreadId());
  EXPECT_EQ(t.GetPriority(), plat::Priority::Lower);
}

TEST(Thread, NeverStartedThreadIsDeletedSafely) {
  std::atomic<bool> ran{false};
  {
    FnThread t([&](FnThread&) { ran = true; });
    t.WaitFor();  // returns at once
  }
  EXPECT_FALSE(ran.load());
}

// The body blocks on go, so the check that nothing is destroyed yet cannot race with the thread's
// end. After go.Set() the object may be deleted at any moment, so t must not be used again.
TEST(Thread, FreeOnTerminateDeletesItselfAfterExecute) {
  plat::Event destroyed;
  plat::Event go;
  auto* t = new FnThread([&](FnThread&) { go.Wait(); }, &destroyed);
  t->SetFreeOnTerminate(true);
  ASSERT_TRUE(t->Start());
  EXPECT_FALSE(destroyed.IsSet());
  go.Set();
  destroyed.Wait();  // the leak checker confirms the object is gone
}

TEST(Thread, StopFlagIsSetByTerminateAndSeenThroughTheLentAddress) {
  plat::Event running;
  std::atomic<long> spins{0};
  FnThread t([&](FnThread& self) {
    const volatile uint8_t* flag = self.StopFlagAddress();
    running.Set();
    while (!plat::LoadStopFlag(flag)) ++spins;
  });
  // The flag can be read before the start, and still reads as set after the thread has ended. A
  // null address reads as not set.
  EXPECT_FALSE(plat::LoadStopFlag(t.StopFlagAddress()));
  ASSERT_TRUE(t.Start());
  running.Wait();
  t.Terminate();
  t.WaitFor();
  EXPECT_TRUE(t.Terminated());
  EXPECT_TRUE(plat::LoadStopFlag(t.StopFlagAddress()));
  EXPECT_FALSE(plat::LoadStopFlag(nullptr));
}

// The worker counts steps and waits at each stop test; it reports when it
// enters a pause.
struct PausingWorker {
  plat::Event paused;
  plat::Event resumedStep;
  std::atomic<long> steps{0};
  // -1 until a pause is recorded, which keeps Body from setting resumedStep before then.
  std::atomic<long> stepsAtPause{-1};
  std::atomic<bool> returnedTerminated{false};

  // With a pause requested before the start, the first pass makes steps 1, records 1 in
  // stepsAtPause and blocks in WaitWhilePaused(). After a resume the second pass makes steps 2,
  // and 2 > 1 sets resumedStep. A true result from WaitWhilePaused() means termination and ends
  // the loop.
  void Body(FnThread& self) {
    for (;;) {
      ++steps;
      if (stepsAtPause.load() >= 0 && steps.load() > stepsAtPause.load()) resumedStep.Set();
      if (self.Paused() && !paused.IsSet()) {
        // Stored before paused is set, so a test woken by paused never reads the initial -1.
        stepsAtPause = steps.load();
        paused.Set();
      }
      if (self.WaitWhilePaused()) {
        returnedTerminated = true;
        return;
      }
    }
  }
};

TEST(Thread, PauseBlocksTheWorkerUntilResumed) {
  PausingWorker w;
  FnThread t([&](FnThread& self) { w.Body(self); });
  // Requested before Start(), so the worker meets the pause in its very first pass.
  t.RequestPause();
  EXPECT_TRUE(t.Paused());
  ASSERT_TRUE(t.Start());
  w.paused.Wait();
  EXPECT_EQ(w.steps.load(), w.stepsAtPause.load());  // held in the pause
  t.RequestResume();
  EXPECT_FALSE(t.Paused());
  w.resumedStep.Wait();  // runs again after the resume
  t.Terminate();
  t.WaitFor();
  EXPECT_TRUE(w.returnedTerminated.load());
}

TEST(Thread, StopRequestEndsAPause) {
  PausingWorker w;
  FnThread t([&](FnThread& self) { w.Body(self); });
  t.RequestPause();
  ASSERT_TRUE(t.Start());
  w.paused.Wait();
  t.Terminate();  // no resume: the stop request alone ends the wait
  t.WaitFor();
  EXPECT_TRUE(w.returnedTerminated.load());
  // Both are still 1: the worker left straight from the wait, without another pass through the
  // loop.
  EXPECT_EQ(w.steps.load(), w.stepsAtPause.load());
}

// An exception leaving a std::thread function would end the whole program; here WaitFor() returns
// and the thread counts as finished. The thrown value is an int, so catching std::exception alone
// would miss it.
TEST(Thread, ExceptionInExecuteEndsOnlyTheThread) {
  FnThread t([](FnThread&) { throw 1; });
  ASSERT_TRUE(t.Start());
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
}

}  // namespace
