#include "workbench/run/run_passes.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "plat/window.h"
#include "workbench/cli/utf.h"
#include "workbench/outputs/run_summary.h"
#include "workbench/placing/host_parameters.h"
#include "workbench/run/interrupt.h"

namespace wb {
namespace {

constexpr uint32_t kMsgStep = 1025;     // to the instrument window: a display step begins
constexpr uint32_t kMsgCurrent = 1024;  // to the instrument window: the measured current
// A run that sends nothing to the window for this long is given up.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// After an error report, a run that sends nothing for this long has stopped
// (a missing numerical-library function leaves the power button on).
constexpr auto kSilenceAfterError = std::chrono::seconds(2);

// Reports "0101;..." with lParam 3 in the message area: the power-on notice
// and, with the journal on, the notice that ends a run.
size_t Notices(const RunContext& ctx) {
  size_t n = 0;
  for (const Report& r : ctx.host->MessageArea()) n += r.lparam == 3 && r.text.rfind(u"0101;", 0) == 0;
  return n;
}

// Progress is shown only when standard error is a terminal.
bool StderrIsTerminal() {
  std::error_code ec;
  return std::filesystem::is_character_file("/proc/self/fd/2", ec) &&
         std::filesystem::read_symlink("/proc/self/fd/2", ec).string().rfind("/dev/null", 0) != 0;
}

}  // namespace

int RunInstrument(RunContext& ctx) {
  InstrumentPanel& p = ctx.panel;
  std::string error;
  if (!ctx.options.samples.empty() && !ctx.samples.Open(ctx.options.samples, error)) {
    *ctx.err << "workbench: " << ctx.options.samples << ": cannot be written: " << error << "\n";
    return kExitHostFault;
  }
  auto lastActivity = std::chrono::steady_clock::now();
  // [ui thread] The hook runs on the window's owner thread, this one, just
  // before the window handles the message; the worker waits meanwhile.
  plat::SetMessageHook([&ctx, &lastActivity](plat::Hwnd h, uint32_t msg, uintptr_t w, intptr_t) {
    // The workbench's own reading of the controls is no sign of a live run.
    if (h != ctx.panel.Form() || IsAutomationMessage(msg)) return;
    lastActivity = std::chrono::steady_clock::now();
    if (msg == kMsgStep) {
      ++ctx.steps;
    } else if (msg == kMsgCurrent) {
      const auto bits = static_cast<uint32_t>(w);
      float current = 0;
      std::memcpy(&current, &bits, sizeof current);
      const double time = static_cast<double>(ctx.steps) * ctx.secondsPerDivision / 16.0;
      ctx.samples.Add({ctx.steps, time, current});
      ctx.plot.Add(time, current);
    }
  });
  // With the journal on, the worker's last message of a run it ends itself
  // is the end notice, after the power-on notice of the switch.
  const bool journal = ctx.tables.params.At(param::kJournal) == 1.0;
  const size_t endNotices = Notices(ctx) + 2;
  ctx.started = std::chrono::steady_clock::now();
  ctx.interrupt = InterruptSignal();  // a request during the setting up: the power stays off
  if (ctx.interrupt == 0 && (!p.Click("AM") || p.State("AM") != 1)) {
    plat::SetMessageHook({});
    *ctx.err << "workbench: the instrument did not switch on\n";
    return kExitHostFault;
  }
  const bool progress = StderrIsTerminal();
  auto lastProgress = ctx.started;
  bool gaveUp = false;
  plat::RunMessageLoop([&] {
    if (ctx.interrupt != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (InterruptSignal() != 0) {
      ctx.interrupt = InterruptSignal();
      if (p.State("AM") == 1) p.Click("AM");  // switch off as a user would
      return false;
    }
    if (p.State("AM") != 1) {
      // The worker released the power button and winds the run down: it
      // restores the cursor and, with the journal on, sends the end notice
      // as its last message.
      const bool over = plat::GetCursor() == plat::kCursorDefault && (!journal || Notices(ctx) >= endNotices);
      if (over) return false;
      if (now - lastActivity <= kSilenceLimit) return true;
      gaveUp = true;
      return false;
    }
    bool errorReported = false;
    for (const Report& r : ctx.host->MessageArea()) errorReported |= r.lparam == 0 && r.text.rfind(u"0101;", 0) == 0;
    if (now - lastActivity > kSilenceLimit || (errorReported && now - lastActivity > kSilenceAfterError)) {
      gaveUp = true;
      return false;
    }
    if (progress && now - lastProgress > std::chrono::milliseconds(200)) {
      lastProgress = now;
      *ctx.err << "\r  " << EngineeringSeconds(ctx.samples.Last().time) << " of " << EngineeringSeconds(ctx.endSeconds)
               << "   " << std::flush;
    }
    return true;
  });
  if (progress) *ctx.err << "\r" << std::string(40, ' ') << "\r" << std::flush;
  ctx.ended = std::chrono::steady_clock::now();
  if (gaveUp && p.State("AM") == 1) p.Click("AM");  // switch off as a user would
  p.ProcessMessages();
  plat::SetMessageHook({});
  // The end reason is the report text of the run's last 0132 line.
  for (const Report& r : ctx.host->MessageArea())
    if (r.text.rfind(u"0132;", 0) == 0) ctx.reason = RunLineReport(r.text, ctx.caption);
  // Without the journal no line tells the reason: the run reached its end
  // time when the step after its last measurement lies at or beyond it.
  const double next = ctx.samples.Count() == 0
                          ? 0.0
                          : static_cast<double>(ctx.samples.Last().step + 1) * ctx.secondsPerDivision / 16.0;
  if (ctx.interrupt != 0) {
    ctx.reason = ToUtf16(std::string("stopped by ") + SignalName(ctx.interrupt) + " (switched off by the workbench)");
  } else {
    if (ctx.reason.empty() && !gaveUp && next >= ctx.endSeconds * (1 - 1e-12)) ctx.reason = Message(ctx, 145);
    if (ctx.reason.empty())
      ctx.reason = gaveUp ? u"the run stopped without ending (switched off by the workbench)" : u"ended without a report";
  }
  ctx.timeReached = ctx.interrupt == 0 && ctx.reason == Message(ctx, 145);
  return kContinue;
}

}  // namespace wb
