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
#include "workbench/run/dial_time_base.h"
#include "workbench/run/pace.h"

namespace wb {
namespace {

constexpr uint32_t kMsgStep = 1025;     // to the instrument window: a display step begins
constexpr uint32_t kMsgCurrent = 1024;  // to the instrument window: the measured current
// A run that sends nothing to the window for this long is given up.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// After an error report, a run that sends nothing for this long has stopped
// (a missing numerical-library function leaves the power button on); so has
// one whose power button is released and cursor restored without the end
// notice.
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

// [ui thread] A run the user (or the workbench) switched on: what was kept
// of the instrument's last run gives way to it, and it is paced from now.
void StartRecording(RunContext& ctx, Probe& probe) {
  const auto now = std::chrono::steady_clock::now();
  probe.switchedOn = true;
  probe.running = true;
  probe.unwritten = true;
  probe.started = now;
  probe.pace.Start(now);
  probe.reportsFrom = ctx.host->MessageArea().size();
  if (probe.recordings++ > 0) probe.samples.Restart();
  probe.plot = PlotTrace();
  probe.clock.Start(probe.secondsPerDivision);
  probe.reason.clear();
  probe.reportBefore.clear();
  probe.timeReached = false;
}

// [ui thread] The message hook: runs on the windows' owner thread, this
// one, just before a window handles the message; the worker waits
// meanwhile.
void OnRunMessage(RunContext& ctx, plat::Hwnd h, uint32_t msg, uintptr_t w) {
  // The workbench's own reading of the controls is no sign of a live run.
  if (IsAutomationMessage(msg)) return;
  RunContext::Activity& a = ctx.activity;
  a.stepping = false;
  a.stepBegun = false;
  Probe* probe = nullptr;
  for (const auto& p : ctx.probes)
    if (p->panel.Form() == h) probe = p.get();
  if (probe == nullptr) return;
  ++a.messages;
  a.stepping = msg == kMsgStep || msg == kMsgCurrent;
  a.stepBegun = msg == kMsgStep;
  if (msg == kMsgStep) {
    if (probe->switchedOn) {
      probe->switchedOn = false;
      probe->firstStepOpen = true;
    }
    // The worker sends again: a pause is over.
    if (probe->pace.Paused()) probe->pace.NotePause(false, std::chrono::steady_clock::now());
    // On the screen the user may turn the time-base dial during the run;
    // the window takes the new time base as it handles this message.
    probe->clock.BeginStep(ctx.onScreen ? DialTimeBase(ctx, *probe) : probe->clock.SecondsPerDivision());
    PaceStep(ctx, *probe);
    ++a.messages;  // a wait for the pace is no silence either
  } else if (msg == kMsgCurrent && probe->clock.Steps() > 0) {
    probe->firstStepOpen = false;
    const auto bits = static_cast<uint32_t>(w);
    float current = 0;
    std::memcpy(&current, &bits, sizeof current);
    const double time = probe->clock.Now();
    probe->samples.Add({probe->clock.Steps(), time, current});
    probe->plot.Add(time, current);
  }
}

// [ui thread] A report reached the message area. The notice of a power-on
// comes as the button goes down, before the run's worker starts: the
// instrument switched on that has measured nothing since (the power-on
// clears its reading) begins a new run. One whose run has not yet measured
// its first step is that run still.
void OnRunReport(RunContext& ctx, const Report& r) {
  if (r.lparam != 3 || r.text.rfind(u"0101;", 0) != 0) return;
  for (const auto& probe : ctx.probes) {
    Probe& p = *probe;
    if (p.switchedOn || p.firstStepOpen || p.panel.State("AM") != 1 || !p.panel.Text("Edit1").empty()) continue;
    StartRecording(ctx, p);
  }
}

// [ui thread] Handles the windows' messages until every run that is on
// has ended (or SIGINT / SIGTERM, or silence), then takes the end reason of
// each run recorded. `reportsBefore`: the message area's size before the
// runs were switched on.
int RecordUntilRunsEnd(RunContext& ctx, size_t reportsBefore);

}  // namespace

void StartRecorder(RunContext& ctx) {
  // [ui thread] Both run on this thread: the hook before a window handles a
  // message, the report handler as the host's window takes a report.
  plat::SetMessageHook([&ctx](plat::Hwnd h, uint32_t msg, uintptr_t w, intptr_t) { OnRunMessage(ctx, h, msg, w); });
  ctx.host->OnReport = [&ctx](const Report& r) { OnRunReport(ctx, r); };
}

void StopRecorder(RunContext& ctx) {
  plat::SetMessageHook({});
  if (ctx.host) ctx.host->OnReport = nullptr;
}

int RunInstrument(RunContext& ctx) {
  std::string error;
  for (const auto& probe : ctx.probes) {
    if (probe->samplesPath.empty()) continue;
    // A request to stop ends the wait of a FIFO no one reads: the power
    // then stays off below.
    const WaitsInterrupted waits;
    if (probe->samples.Open(probe->samplesPath, error)) continue;
    if (InterruptSignal() != 0) break;
    *ctx.err << "workbench: " << probe->samplesPath << ": cannot be written: " << error << "\n";
    return kExitHostFault;
  }
  // Every instrument's files and end reason are of this run, even one that
  // is not switched on.
  for (const auto& probe : ctx.probes) probe->unwritten = true;
  const size_t reportsBefore = ctx.host->MessageArea().size();
  StartRecorder(ctx);
  ctx.started = std::chrono::steady_clock::now();
  ctx.interrupt = InterruptSignal();  // a request during the setting up: the power stays off
  for (const auto& probe : ctx.probes) {
    InstrumentPanel& p = probe->panel;
    if (ctx.interrupt == 0 && (!p.Click("AM") || p.State("AM") != 1)) {
      StopRecorder(ctx);
      *ctx.err << "workbench: the instrument " << probe->name << " did not switch on\n";
      return kExitHostFault;
    }
  }
  const int code = RecordUntilRunsEnd(ctx, reportsBefore);
  // On the screen the user may switch an instrument on again: the recorder
  // stays until the windows close (RecordRunAgain).
  if (!ctx.onScreen) StopRecorder(ctx);
  return code;
}

int RecordRunAgain(RunContext& ctx) {
  return RecordUntilRunsEnd(ctx, ctx.host->MessageArea().size());
}

namespace {

int RecordUntilRunsEnd(RunContext& ctx, size_t reportsBefore) {
  RunContext::Activity& activity = ctx.activity;
  auto lastActivity = std::chrono::steady_clock::now();
  bool streamUntimed = false;  // a stream of display steps went on since lastActivity
  // The loop's condition turns a change of the hook's count of messages
  // into a time of activity.
  uint64_t activitySeen = activity.messages;
  // With the journal on, the worker's last message of a run it ends itself
  // is the end notice, after the power-on notice of the switch: two notices
  // per instrument.
  const bool journal = ctx.tables.params.At(param::kJournal) == 1.0;
  ReportCount reports;
  reports.seen = reportsBefore;
  const size_t endNotices = 2 * ctx.probes.size();
  // The power buttons as the loop sees them: a run seen off has ended.
  auto anyOn = [&ctx](std::chrono::steady_clock::time_point now) {
    bool on = false;
    for (const auto& probe : ctx.probes) {
      if (probe->panel.State("AM") == 1) {
        on = true;
      } else if (probe->running) {
        probe->running = false;
        probe->ended = now;
      }
    }
    return on;
  };
  // The Pause buttons, noted for the pace: the time a run is held is not
  // counted. `allHeld`: every instrument that is on is paused.
  auto anyPaused = [&ctx](std::chrono::steady_clock::time_point now, bool& allHeld) {
    bool paused = false;
    allHeld = true;
    for (const auto& probe : ctx.probes) {
      const bool down = probe->panel.State("Pause") == 1;
      probe->pace.NotePause(down, now);
      paused = paused || down;
      if (!down && probe->panel.State("AM") == 1) allHeld = false;
    }
    return paused;
  };
  // Every run that is on is held by Pause: nothing comes from the workers,
  // and only the windows' messages (Pause, Power, a closed window) and a
  // signal (which wakes the wait) end that, so the loop sleeps until one
  // comes instead of looking again every 50 ms.
  bool held = false;
  auto switchOff = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->panel.State("AM") == 1) probe->panel.Click("AM");  // as a user would
  };
  const bool progress = StderrIsTerminal();
  auto lastProgress = std::chrono::steady_clock::now();
  bool gaveUp = false;
  auto showProgress = [&](std::chrono::steady_clock::time_point now) {
    if (!progress || now - lastProgress <= std::chrono::milliseconds(200)) return;
    lastProgress = now;
    double t = 0;
    for (const auto& probe : ctx.probes) t = std::max(t, probe->samples.Last().time);
    *ctx.err << "\r  " << EngineeringSeconds(t) << " of " << EngineeringSeconds(ctx.endSeconds) << "   " << std::flush;
  };
  plat::RunMessageLoop([&] {
    held = false;
    if (activity.stepBegun) {
      activity.stepBegun = false;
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
    if (ctx.hostClosed && anyOn(std::chrono::steady_clock::now())) switchOff();
    // While display steps come (two messages each), the run is on: the power
    // buttons (read through the windows' automation, microseconds) are
    // looked at once another message or a pause breaks the stream, and the
    // time of the stream's activity is taken then (one reading of the clock
    // instead of one for every message; the break comes at most one wait of
    // the loop after the stream's last message).
    if (activity.stepping && activity.messages != activitySeen) {
      activitySeen = activity.messages;
      streamUntimed = true;
      if (progress) showProgress(std::chrono::steady_clock::now());
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (activity.messages != activitySeen || streamUntimed) lastActivity = now;
    streamUntimed = false;
    activitySeen = activity.messages;
    if (!anyOn(now)) {
      // The workers released the power buttons and wind their runs down:
      // they restore the cursor and, with the journal on, send the end
      // notice as their last message.
      // A run the user switched off on the screen sends no end notice.
      const bool wound = plat::GetCursor() == plat::kCursorDefault;
      const bool over = wound && (!journal || reports.notices >= endNotices || ctx.onScreen);
      if (over) return false;
      // The notice follows the cursor at once: a run that ended before it
      // read the journal setting sends none.
      if (wound && now - lastActivity > kSilenceAfterError) return false;
      if (now - lastActivity <= kSilenceLimit) return true;
      gaveUp = true;
      return false;
    }
    // A run the user holds on the screen is not silent.
    bool allHeld = false;
    if (ctx.onScreen && anyPaused(now, allHeld)) {
      lastActivity = now;
      held = allHeld;
    }
    if (now - lastActivity > kSilenceLimit || (reports.error && now - lastActivity > kSilenceAfterError)) {
      gaveUp = true;
      return false;
    }
    showProgress(now);
    return true;
  }, [&held] { return held ? -1 : 50; });
  if (progress) *ctx.err << "\r" << std::string(40, ' ') << "\r" << std::flush;
  ctx.ended = std::chrono::steady_clock::now();
  if (gaveUp) switchOff();
  for (const auto& probe : ctx.probes) probe->panel.ProcessMessages();
  for (const auto& probe : ctx.probes) {
    Probe& pr = *probe;
    if (pr.running) pr.ended = ctx.ended;
    pr.running = false;
    // A run that ended before its first step will not begin one.
    pr.switchedOn = false;
    pr.firstStepOpen = false;
    if (!pr.unwritten) continue;  // not run again since its files were written
    // The end reason is the report text of the run's last 0132 line of this
    // instrument (its caption names it). A report of the same step just
    // before it may say why: the texts of a failing pass come first.
    std::u16string reasonStep;
    const std::vector<Report>& area = ctx.host->MessageArea();
    for (size_t i = pr.reportsFrom; i < area.size(); ++i) {
      const Report& r = area[i];
      if (r.text.rfind(u"0132;", 0) == 0) {
        const std::u16string text = RunLineReport(r.text, pr.caption);
        if (text.empty()) continue;
        const std::u16string step = RunLineStep(r.text);
        pr.reportBefore = !pr.reason.empty() && step == reasonStep ? pr.reason : std::u16string();
        pr.reason = text;
        reasonStep = step;
      }
    }
    // Without the journal no line tells the reason: the run reached its end
    // time when the step after its last measurement lies at or beyond it.
    const double next = pr.samples.Count() == 0 ? 0.0 : pr.clock.TimeAt(pr.samples.Last().step + 1);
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

}  // namespace

}  // namespace wb
