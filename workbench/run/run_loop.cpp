#include "workbench/run/run_passes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "plat/window.h"
#include "workbench/cli/utf.h"
#include "workbench/outputs/run_summary.h"
#include "workbench/placing/host_parameters.h"
#include "workbench/run/interrupt.h"
#include "workbench/run/pace.h"

namespace wb {
namespace {

constexpr uint32_t kMsgStep = 1025;     // to the instrument window: a display step begins
constexpr uint32_t kMsgCurrent = 1024;  // to the instrument window: the measured current
// A run that sends nothing to the window for this long is given up.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// After an error report, a run that sends nothing for this long has stopped
// (a missing numerical-library function leaves the power button on).
constexpr auto kSilenceAfterError = std::chrono::seconds(2);

// The reports of the message area that tell how a run goes, counted as
// they arrive (each report is looked at once).
struct ReportCount {
  size_t seen = 0;
  size_t notices = 0;  // "0101;" with lParam 3: power-on notice, end notice
  bool error = false;  // "0101;" with lParam 0: a numerical-library error
  void Update(const std::vector<Report>& area) {
    for (; seen < area.size(); ++seen) {
      const Report& r = area[seen];
      if (r.text.rfind(u"0101;", 0) != 0) continue;
      if (r.lparam == 3) ++notices;
      if (r.lparam == 0) error = true;
    }
  }
};

// Progress is shown only when standard error is a terminal.
bool StderrIsTerminal() {
  std::error_code ec;
  return std::filesystem::is_character_file("/proc/self/fd/2", ec) &&
         std::filesystem::read_symlink("/proc/self/fd/2", ec).string().rfind("/dev/null", 0) != 0;
}

}  // namespace

int RunInstrument(RunContext& ctx) {
  std::string error;
  for (const auto& probe : ctx.probes) {
    if (!probe->samplesPath.empty() && !probe->samples.Open(probe->samplesPath, error)) {
      *ctx.err << "workbench: " << probe->samplesPath << ": cannot be written: " << error << "\n";
      return kExitHostFault;
    }
  }
  auto lastActivity = std::chrono::steady_clock::now();
  bool streamUntimed = false;  // a stream of display steps went on since lastActivity
  // Messages of the runs to the instruments' windows, counted by the hook;
  // the loop's condition turns a change of the count into a time of activity.
  uint64_t activity = 0;
  uint64_t activitySeen = 0;
  // The last message handled was a display step's: the worker is inside a
  // step, so its run is on.
  bool stepping = false;
  // The last message handled began a display step: the worker now computes
  // it, the time to write the rows of the samples kept.
  bool stepBegun = false;
  // [ui thread] The hook runs on the window's owner thread, this one, just
  // before the window handles the message; the worker waits meanwhile.
  plat::SetMessageHook([&ctx, &activity, &stepping, &stepBegun](plat::Hwnd h, uint32_t msg, uintptr_t w, intptr_t) {
    // The workbench's own reading of the controls is no sign of a live run.
    if (IsAutomationMessage(msg)) return;
    stepping = false;
    stepBegun = false;
    Probe* probe = nullptr;
    for (const auto& p : ctx.probes)
      if (p->panel.Form() == h) probe = p.get();
    if (probe == nullptr) return;
    ++activity;
    stepping = msg == kMsgStep || msg == kMsgCurrent;
    stepBegun = msg == kMsgStep;
    if (msg == kMsgStep) {
      ++probe->steps;
      PaceStep(ctx, *probe);
      ++activity;  // a wait for the pace is no silence either
    } else if (msg == kMsgCurrent) {
      const auto bits = static_cast<uint32_t>(w);
      float current = 0;
      std::memcpy(&current, &bits, sizeof current);
      const double time = static_cast<double>(probe->steps) * probe->secondsPerDivision / 16.0;
      probe->samples.Add({probe->steps, time, current});
      probe->plot.Add(time, current);
    }
  });
  // With the journal on, the worker's last message of a run it ends itself
  // is the end notice, after the power-on notice of the switch: two notices
  // per instrument.
  const bool journal = ctx.tables.params.At(param::kJournal) == 1.0;
  ReportCount reports;
  reports.Update(ctx.host->MessageArea());
  const size_t endNotices = reports.notices + 2 * ctx.probes.size();
  ctx.started = std::chrono::steady_clock::now();
  ctx.interrupt = InterruptSignal();  // a request during the setting up: the power stays off
  for (const auto& probe : ctx.probes) {
    InstrumentPanel& p = probe->panel;
    if (ctx.interrupt == 0 && (!p.Click("AM") || p.State("AM") != 1)) {
      plat::SetMessageHook({});
      *ctx.err << "workbench: the instrument " << probe->name << " did not switch on\n";
      return kExitHostFault;
    }
  }
  auto anyOn = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->panel.State("AM") == 1) return true;
    return false;
  };
  auto anyPaused = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->panel.State("Pause") == 1) return true;
    return false;
  };
  auto switchOff = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->panel.State("AM") == 1) probe->panel.Click("AM");  // as a user would
  };
  const bool progress = StderrIsTerminal();
  auto lastProgress = ctx.started;
  bool gaveUp = false;
  auto showProgress = [&](std::chrono::steady_clock::time_point now) {
    if (!progress || now - lastProgress <= std::chrono::milliseconds(200)) return;
    lastProgress = now;
    double t = 0;
    for (const auto& probe : ctx.probes) t = std::max(t, probe->samples.Last().time);
    *ctx.err << "\r  " << EngineeringSeconds(t) << " of " << EngineeringSeconds(ctx.endSeconds) << "   " << std::flush;
  };
  plat::RunMessageLoop([&] {
    if (stepBegun) {
      stepBegun = false;
      for (const auto& probe : ctx.probes) probe->samples.WritePending();
    }
    if (ctx.interrupt != 0) return false;
    reports.Update(ctx.host->MessageArea());
    if (InterruptSignal() != 0) {
      ctx.interrupt = InterruptSignal();
      switchOff();
      return false;
    }
    // The user closed the host's window on the screen: the program ends.
    if (ctx.hostClosed && anyOn()) switchOff();
    // While display steps come (two messages each), the run is on: the power
    // buttons (read through the windows' automation, microseconds) are
    // looked at once another message or a pause breaks the stream, and the
    // time of the stream's activity is taken then (one reading of the clock
    // instead of one for every message; the break comes at most one wait of
    // the loop after the stream's last message).
    if (stepping && activity != activitySeen) {
      activitySeen = activity;
      streamUntimed = true;
      if (progress) showProgress(std::chrono::steady_clock::now());
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (activity != activitySeen || streamUntimed) lastActivity = now;
    streamUntimed = false;
    activitySeen = activity;
    if (!anyOn()) {
      // The workers released the power buttons and wind their runs down:
      // they restore the cursor and, with the journal on, send the end
      // notice as their last message.
      // A run the user switched off on the screen sends no end notice.
      const bool over = plat::GetCursor() == plat::kCursorDefault &&
                        (!journal || reports.notices >= endNotices || ctx.onScreen);
      if (over) return false;
      if (now - lastActivity <= kSilenceLimit) return true;
      gaveUp = true;
      return false;
    }
    // A run the user holds on the screen is not silent.
    if (ctx.onScreen && anyPaused()) lastActivity = now;
    if (now - lastActivity > kSilenceLimit || (reports.error && now - lastActivity > kSilenceAfterError)) {
      gaveUp = true;
      return false;
    }
    showProgress(now);
    return true;
  });
  if (progress) *ctx.err << "\r" << std::string(40, ' ') << "\r" << std::flush;
  ctx.ended = std::chrono::steady_clock::now();
  if (gaveUp) switchOff();
  for (const auto& probe : ctx.probes) probe->panel.ProcessMessages();
  plat::SetMessageHook({});
  for (const auto& probe : ctx.probes) {
    Probe& pr = *probe;
    // The end reason is the report text of the run's last 0132 line of this
    // instrument (its caption names it). A report of the same step just
    // before it may say why: the texts of a failing pass come first.
    std::u16string reasonStep;
    for (const Report& r : ctx.host->MessageArea())
      if (r.text.rfind(u"0132;", 0) == 0) {
        const std::u16string text = RunLineReport(r.text, pr.caption);
        if (text.empty()) continue;
        const std::u16string step = RunLineStep(r.text);
        pr.reportBefore = !pr.reason.empty() && step == reasonStep ? pr.reason : std::u16string();
        pr.reason = text;
        reasonStep = step;
      }
    // Without the journal no line tells the reason: the run reached its end
    // time when the step after its last measurement lies at or beyond it.
    const double next = pr.samples.Count() == 0
                            ? 0.0
                            : static_cast<double>(pr.samples.Last().step + 1) * pr.secondsPerDivision / 16.0;
    if (ctx.interrupt != 0) {
      pr.reason = ToUtf16(std::string("stopped by ") + SignalName(ctx.interrupt) + " (switched off by the workbench)");
    } else {
      if (pr.reason.empty() && !gaveUp && next >= ctx.endSeconds * (1 - 1e-12)) pr.reason = Message(ctx, 145);
      if (pr.reason.empty() && ctx.onScreen && !gaveUp)
        pr.reason = ctx.hostClosed ? u"switched off: the host's window was closed" : u"switched off on the screen";
      if (pr.reason.empty())
        pr.reason = gaveUp ? u"the run stopped without ending (switched off by the workbench)" : u"ended without a report";
    }
    pr.timeReached = ctx.interrupt == 0 && pr.reason == Message(ctx, 145);
  }
  return kContinue;
}

}  // namespace wb
