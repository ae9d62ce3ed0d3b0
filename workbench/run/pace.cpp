#include "workbench/run/pace.h"

#include <algorithm>
#include <cmath>

#include "plat/window.h"
#include "workbench/run/dial_time_base.h"
#include "workbench/run/interrupt.h"
#include "workbench/run/run_session.h"

namespace wb {

void RunPace::Start(Clock::time_point now) {
  start_ = now;
  paused_ = {};
  pausedSince_.reset();
}

void RunPace::NotePause(bool down, Clock::time_point now) {
  if (down && !pausedSince_) pausedSince_ = now;
  if (!down && pausedSince_) {
    paused_ += now - *pausedSince_;
    pausedSince_.reset();
  }
}

RunPace::Clock::time_point RunPace::Due(double seconds, double pace) const {
  // At most a year ahead: beyond it the clock's count would overflow.
  const double wallSeconds = std::min(seconds / pace, 3.2e7);
  if (!(wallSeconds > 0)) return start_;
  return start_ + paused_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wallSeconds));
}

void PaceStep(RunContext& ctx, Probe& probe) {
  if (!ctx.options.pace) return;
  InstrumentPanel& p = probe.panel;
  for (;;) {
    // The step is computed at the time base the window takes when this
    // message is handled: a turn while it waits counts.
    if (ctx.onScreen) probe.clock.Retime(DialTimeBase(ctx, probe));
    // The simulated time this step reaches.
    const auto due = probe.pace.Due(probe.clock.Now(), *ctx.options.pace);
    const auto now = std::chrono::steady_clock::now();
    if (now >= due || !plat::IsWindow(p.Form()) || p.State("AM") != 1 || ctx.hostClosed) return;
    // A signal ends the wait (its handler wakes it): the run loop switches
    // the instrument off.
    if (InterruptSignal() != 0) return;
    // Until the step is due or a message comes (a turn of the dial, Pause,
    // Power, a closed window): the messages are handled and the time is
    // looked at again. At most a day at a time, as the wait takes an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    plat::WaitForMessages(static_cast<int>(std::min<decltype(left)>(left, 86'400'000)));
    plat::ProcessPendingMessages();
  }
}

}  // namespace wb
