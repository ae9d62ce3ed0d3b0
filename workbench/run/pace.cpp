#include "workbench/run/pace.h"

#include <chrono>
#include <cmath>

#include "plat/window.h"
#include "workbench/run/run_session.h"

namespace wb {

void PaceStep(RunContext& ctx, Probe& probe) {
  if (!ctx.options.pace) return;
  // The simulated time at which this step begins.
  const double simulated = static_cast<double>(probe.steps) * probe.secondsPerDivision / 16.0;
  const double wallSeconds = simulated / *ctx.options.pace;
  if (!std::isfinite(wallSeconds) || wallSeconds <= 0) return;
  const auto due = ctx.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(wallSeconds));
  InstrumentPanel& p = probe.panel;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= due || !plat::IsWindow(p.Form()) || p.State("AM") != 1 || ctx.hostClosed) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    plat::WaitForMessages(static_cast<int>(left));
    plat::ProcessPendingMessages();
  }
}

}  // namespace wb
