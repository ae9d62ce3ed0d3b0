#include "workbench/run/run_passes.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "plat/window.h"
#include "workbench/outputs/run_summary.h"

namespace wb {
namespace {

constexpr uint32_t kMsgStep = 1025;     // to the instrument window: a display step begins
constexpr uint32_t kMsgCurrent = 1024;  // to the instrument window: the measured current
// A run that sends nothing to the window for this long is given up.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// After an error report, a run that sends nothing for this long has stopped
// (a missing numerical-library function leaves the power button on).
constexpr auto kSilenceAfterError = std::chrono::seconds(2);
// Quiet time after the end of a run in which its last reports arrive.
constexpr int kDrainMs = 300;

// Progress is shown only when standard error is a terminal.
bool StderrIsTerminal() {
  std::error_code ec;
  return std::filesystem::is_character_file("/proc/self/fd/2", ec) &&
         std::filesystem::read_symlink("/proc/self/fd/2", ec).string().rfind("/dev/null", 0) != 0;
}

}  // namespace

int RunInstrument(RunContext& ctx) {
  InstrumentPanel& p = ctx.panel;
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
      ctx.samples.push_back({ctx.steps, static_cast<double>(ctx.steps) * ctx.secondsPerDivision / 16.0, current});
    }
  });
  ctx.started = std::chrono::steady_clock::now();
  if (!p.Click("AM") || p.State("AM") != 1) {
    plat::SetMessageHook({});
    *ctx.err << "workbench: the instrument did not switch on\n";
    return kExitHostFault;
  }
  const bool progress = StderrIsTerminal();
  auto lastProgress = ctx.started;
  bool gaveUp = false;
  plat::RunMessageLoop([&] {
    const auto now = std::chrono::steady_clock::now();
    if (p.State("AM") != 1) return false;
    bool errorReported = false;
    for (const Report& r : ctx.host->MessageArea()) errorReported |= r.lparam == 0 && r.text.rfind(u"0101;", 0) == 0;
    if (now - lastActivity > kSilenceLimit || (errorReported && now - lastActivity > kSilenceAfterError)) {
      gaveUp = true;
      return false;
    }
    if (progress && now - lastProgress > std::chrono::milliseconds(200)) {
      lastProgress = now;
      const double t = ctx.samples.empty() ? 0.0 : ctx.samples.back().time;
      *ctx.err << "\r  " << EngineeringSeconds(t) << " of " << EngineeringSeconds(ctx.endSeconds) << "   " << std::flush;
    }
    return true;
  });
  if (progress) *ctx.err << "\r" << std::string(40, ' ') << "\r" << std::flush;
  ctx.ended = std::chrono::steady_clock::now();
  if (gaveUp && p.State("AM") == 1) p.Click("AM");  // switch off as a user would
  while (plat::WaitForMessages(kDrainMs)) plat::ProcessPendingMessages();
  plat::SetMessageHook({});
  // The end reason is the report text of the run's last 0132 line.
  for (const Report& r : ctx.host->MessageArea())
    if (r.text.rfind(u"0132;", 0) == 0) ctx.reason = RunLineReport(r.text, ctx.caption);
  // Without the journal no line tells the reason: the run reached its end
  // time when the step after its last measurement lies at or beyond it.
  const double next = ctx.samples.empty() ? 0.0
                                          : static_cast<double>(ctx.samples.back().step + 1) * ctx.secondsPerDivision / 16.0;
  if (ctx.reason.empty() && !gaveUp && next >= ctx.endSeconds * (1 - 1e-12)) ctx.reason = Message(ctx, 145);
  if (ctx.reason.empty()) ctx.reason = gaveUp ? u"the run stopped without ending (switched off by the workbench)" : u"ended without a report";
  ctx.timeReached = ctx.reason == Message(ctx, 145);
  return kContinue;
}

}  // namespace wb
