/*
 * Turns the end text of a run into what the window shows and what the host receives. StopAndReport
 * hands its window changes over through OnWindow and calls ReportLine in between, which sends the
 * line built by RunLine. The journal flag governs both that line and the closing notice.
 */
#include "engine/report.h"

#include "engine/window_calls.h"
#include "host/catalogue.h"
#include "host/library_state.h"
#include "host/messages.h"
#include "host/formats.h"
#include "plat/locale.h"

namespace engine {

std::u16string RunLine(double runTime, std::u16string_view text, std::u16string_view timeOfDay) {
  std::u16string line(host::kPrefixRun);
  line += host::MmSs(runTime);
  line += u"*";
  line += text;
  line += u" ";
  line += timeOfDay;
  return line;
}

void ReportLine(RunContext& ctx) {
  if (ctx.s1.empty()) return;
  // Changes s1 in place, even with the journal off, so a second call would add the caption again.
  ctx.s1 = WindowCaption(ctx) + u":" + ctx.s1;
  if (!ctx.state.ActivJournal) return;
  // A line longer than the host's buffer is cut there, keeping its start.
  const std::u16string line = RunLine(ctx.state.Dxt, ctx.s1, plat::LongTime(plat::Now()));
  host::SendReportText(host::HostMainWindow(), line, host::kLParamError);
}

void StopAndReport(RunContext& ctx) {
  const std::u16string off = host::Lookup(kMsgOff);
  OnWindow(ctx, [&](TRunWindow& w) {
    w.ResetPowerButton(off);
    w.ResetPauseButton();
  });
  // Restored before ReportLine and the closing notice, since both test it.
  ctx.state.ActivJournal = ctx.PtInter ? 1 : 0;
  const plat::DateTime now = plat::Now();
  const std::u16string status =
      host::Lookup(kMsgEnd) + plat::ShortDate(now) + host::Lookup(kMsgTimeSep) + plat::LongTime(now);
  OnWindow(ctx, [&](TRunWindow& w) { w.SetStatusPanel(0, status); });
  ReportLine(ctx);
  // Stays false if the hand-over does not run, and the host is then not notified.
  bool allume = false;
  OnWindow(ctx, [&](TRunWindow& w) { allume = w.RunAllume(); });
  if (allume) host::NotifyPower(false);
  OnWindow(ctx, [&](TRunWindow& w) { w.RestoreDefaultCursor(); });
  if (ctx.state.ActivJournal) host::ReportNotice(status);
}

}  // namespace engine
