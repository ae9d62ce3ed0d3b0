// Stop and pause requests at each point where a run tests them: between the
// components of the assembly, the top of a display step, before the output, after
// a failed Newton iteration, and after a sub-step that ran no iteration at all.
// For each point: a stop, a pause that is resumed, and a pause that is ended
// by a stop. A paused worker must be held at the point, without the
// numerical library's mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <thread>

#include "engine/tests/run_harness.h"

namespace {

using run_harness::Bench;

enum class Request { Stop, PauseThenResume, PauseThenStop };

// Where a request is made, and what a run ended there shows.
struct Point {
  const char* name;
  // Installs the hooks that make `fire` be called once, at the point.
  std::function<void(Bench&, std::function<void()> fire)> arm;
  int heldMessages;       // window messages (1025, 1024) seen while the worker is held
  bool stopResets;        // a stop there ends through the stop-and-report routine
  int messagesAfterStop;  // window messages of a run stopped there
  const char* endText;    // report text of the resumed run
  bool prepared;          // a run stopped there has prepared the solution (CycMat)
};

void PrintTo(const Point& point, std::ostream* os) { *os << point.name; }

std::u16string U(const char* s) {
  std::u16string out;
  while (*s) out += static_cast<char16_t>(*s++);
  return out;
}

const Point kPoints[] = {
    {"DuringAssembly",
     [](Bench& b, std::function<void()> fire) {
       auto& hooks = run_harness::ComponentHooks(b.components);
       hooks.init = [init = hooks.init, fire, fired = false](auto... args) mutable {
         if (!fired) {
           fired = true;
           fire();
         }
         return init(args...);
       };
     },
     0, false, 0, "Time reached", false},
    {"TopOfDisplayStep",
     [](Bench& b, std::function<void()> fire) {
       b.onWindowMessage = [fire](uint32_t msg, int n) {
         if (msg == 1024 && n == 1) fire();
       };
     },
     2, false, 2, "Time reached", true},
    {"BeforeOutput",
     [](Bench& b, std::function<void()> fire) {
       b.funcOk = [fire, fired = false](uint16_t op, int32_t) mutable -> int16_t {
         if (op == 6 && !fired) {
           fired = true;
           fire();
         }
         return 1;
       };
     },
     1, false, 1, "Time reached", true},
    {"AfterFailedIteration",
     [](Bench& b, std::function<void()> fire) {
       b.newtonConverges = [fire, calls = 0](const TBlockPar&) mutable {
         if (++calls > 1) return true;
         fire();
         return false;
       };
     },
     1, true, 1, "Time reached", true},
    // Display step 1 is linear and its solve fails, leaving the block's Err
    // set; step 2 runs Newton with 0 iterations, so that Err still says "not
    // converged" and the request is seen after the (empty) iterations.
    {"AfterNoIteration",
     [](Bench& b, std::function<void()> fire) {
       b.tables.params.Data[19] = 2.0;
       b.calCirLinFails = true;
       b.onWindowMessage = [&b, fire](uint32_t msg, int n) {
         if (msg != 1025 || n != 2) return;
         b.tables.params.Data[19] = 0.0;
         b.tables.params.Data[3] = 0.0;
         fire();
       };
     },
     3, true, 3, "Number of points reached", true},
};

class RunRequests : public testing::TestWithParam<std::tuple<Point, Request>> {};

// [test thread] The number of window messages, read on the ui thread.
int WindowMessages(Bench& bench) {
  int n = 0;
  bench.OnUi([&] { n = static_cast<int>(bench.windowMessages.size()); });
  return n;
}

// [test thread] Whether another user of the numerical library gets its mutex.
bool MutexIsFree(Bench& bench, std::thread& user) {
  std::promise<void> got;
  std::future<void> done = got.get_future();
  user = std::thread([&bench, got = std::move(got)]() mutable {
    plat::WaitMutex(bench.Mutex());
    plat::ReleaseMutex(bench.Mutex());
    got.set_value();
  });
  return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST_P(RunRequests, AreHonouredWhereTheRunTestsThem) {
  const auto& [point, request] = GetParam();
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(3);
  std::atomic<bool> fired{false};
  point.arm(bench, [&bench, &fired, request] {
    bench.Request([&](TCalMesure& worker) {
      if (request == Request::Stop) {
        worker.Terminate();
      } else {
        worker.RequestPause();
      }
    });
    fired = true;
  });
  bench.Start();

  if (request != Request::Stop) {
    // Held at the point, and not holding the numerical library's mutex.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fired && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(fired);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(WindowMessages(bench), point.heldMessages);
    std::thread user;
    EXPECT_TRUE(MutexIsFree(bench, user));
    EXPECT_EQ(WindowMessages(bench), point.heldMessages);
    bench.Request([&](TCalMesure& worker) {
      if (request == Request::PauseThenResume) {
        worker.RequestResume();
      } else {
        worker.Terminate();
      }
    });
    user.join();
  }
  ASSERT_TRUE(bench.WaitEnd());

  const auto reports = bench.Reports();
  if (request == Request::PauseThenResume) {
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find(u"*Measure layout Ins1:" + U(point.endText) + u" "), std::u16string::npos);
    EXPECT_EQ(bench.window.calls.back(), "cursor");
    return;
  }
  // Stopped during the assembly: no further library is called, and the
  // solution is not prepared.
  EXPECT_EQ(bench.cycMatArgs.empty(), !point.prepared);
  if (!point.prepared) {
    EXPECT_EQ(bench.initCalls.size(), 1u);
  }
  EXPECT_EQ(static_cast<int>(bench.windowMessages.size()), point.messagesAfterStop);
  if (point.stopResets) {
    // Through the stop-and-report routine with an empty text: no 0132 line.
    EXPECT_EQ(bench.window.calls, (std::vector<std::string>{"power:Off", "pause", "status0", "cursor"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(u"3|0101;Quellmar.dll;End ", 0), 0u);
  } else {
    // Silently: the window has already reset itself when it asked to stop.
    EXPECT_TRUE(bench.window.calls.empty());
    EXPECT_TRUE(reports.empty());
  }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Point, Request>>& info) {
  static const char* const kRequests[] = {"Stop", "PauseThenResume", "PauseThenStop"};
  return std::string(std::get<0>(info.param).name) + "_" + kRequests[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Points, RunRequests,
                         testing::Combine(testing::ValuesIn(kPoints),
                                          testing::Values(Request::Stop, Request::PauseThenResume,
                                                          Request::PauseThenStop)),
                         CaseName);

}  // namespace
