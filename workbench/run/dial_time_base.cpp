/*
 * Turns the time-base dial's position into seconds per division; a dial that gives no state counts
 * as position 0.
 */
#include "workbench/run/dial_time_base.h"

#include "workbench/cli/dial_scales.h"
#include "workbench/placing/host_parameters.h"
#include "workbench/run/run_session.h"

namespace wb {

double DialTimeBase(const RunContext& ctx, const Probe& probe) {
  const int position = probe.panel.State("Temps").value_or(0);
  return DialSecondsPerDivision(position).value_or(ctx.tables.params.At(param::kOffTimePerDiv));
}

}  // namespace wb
