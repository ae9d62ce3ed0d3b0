// Every request to stop that the system delivers as a signal is noted for
// the run loop instead of ending the program: on Windows Ctrl+Break
// (SIGBREAK) as Ctrl-C, where an uncaught SIGBREAK ends the program with
// none of the run's files written.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "workbench/run/interrupt.h"

namespace {

TEST(Interrupts, EachStopRequestIsNotedAndNamed) {
  const struct {
    int signal;
    const char* name;
  } requests[] = {
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
#ifdef SIGHUP
    {SIGHUP, "SIGHUP"},
#endif
#ifdef SIGBREAK
    {SIGBREAK, "SIGBREAK"},
#endif
  };
  for (const auto& r : requests) {
    wb::CatchInterrupts();
    EXPECT_EQ(wb::InterruptSignal(), 0) << r.name;
    ASSERT_EQ(std::raise(r.signal), 0) << r.name;
    EXPECT_EQ(wb::InterruptSignal(), r.signal) << r.name;
    EXPECT_EQ(std::string(wb::SignalName(r.signal)), r.name);
  }
  wb::ReleaseInterrupts();
}

}  // namespace
