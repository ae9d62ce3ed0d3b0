#include "workbench/run/run_session.h"

#include "plat/resource.h"
#include "workbench/run/interrupt.h"
#include "workbench/checks/end_reasons.h"
#include "workbench/outputs/netlist_names.h"
#include "workbench/run/run_passes.h"
#include "workbench/run/screen.h"
#include "workbench/cli/utf.h"

namespace wb {
namespace {

uint16_t CatalogueLanguage(uint16_t language) {
  static constexpr uint16_t kLanguages[] = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};
  for (uint16_t l : kLanguages)
    if (l == language) return language;
  return 9;
}

}  // namespace

std::u16string Message(const RunContext& ctx, int number) {
  const plat::ModuleHandle q = ctx.libraries.Handle(InfoOf(Library::Instrument).file);
  return plat::LoadString(q, CatalogueLanguage(ctx.language) * 1000 + number).value_or(u"");
}

int RunWorkbench(RunContext& ctx) {
  using Pass = int (*)(RunContext&);
  CatchInterrupts();
  int code = kContinue;
  for (Pass pass :
       {ReadInput, PlanOutputs, OpenHost, OpenScreen, PlaceCircuit, OpenInstrument, SetControls, RunInstrument}) {
    code = pass(ctx);
    if (code != kContinue) break;
  }
  const bool ran = code == kContinue;
  // A run refused before it started, or stopped before it measured
  // anything, leaves the files of an earlier run as they are: none of its
  // own is written, its message area neither (it is still shown).
  bool measured = InterruptSignal() == 0 && ctx.interrupt == 0;
  for (const auto& probe : ctx.probes) measured |= probe->samples.Count() > 0;
  if (!ran || !measured) ctx.outputs.messages.clear();
  if (ran && measured) code = WriteOutputs(ctx);
  // On the screen the windows stay until the user closes them, and --save
  // keeps the settings the user left on the dials. A run the user switches
  // on again meanwhile is recorded and leaves the files in place of the
  // last.
  while (ran && KeepOpenUntilClosed(ctx)) {
    RecordRunAgain(ctx);
    const int written = WriteOutputs(ctx);
    if (code == kContinue) code = written;
  }
  StopRecorder(ctx);
  if (ran && ctx.onScreen && ctx.options.save && ctx.interrupt == 0) {
    const int saved = SaveKeptSettings(ctx);
    if (code == kContinue) code = saved;
  }
  CloseInstrument(ctx);
  CloseScreen(ctx);
  const int messages = ctx.host ? PrintMessageArea(ctx) : kContinue;
  ReleaseInterrupts();
  if (!ran) return code;
  PrintSummary(ctx);
  PrintSolverNotes(ctx);
  if (code == kContinue) code = messages;
  if (code != kContinue) return code;
  if (ctx.interrupt != 0) {
    *ctx.err << "workbench: " << SignalName(ctx.interrupt)
             << (measured ? ": the run was switched off; what it measured is kept\n"
                          : ": the run was stopped before it measured anything; no file is written\n");
    return InterruptExitCode(ctx.interrupt);
  }
  code = kExitTimeReached;
  for (const auto& probe : ctx.probes) {
    if (probe->timeReached) continue;
    *ctx.err << "workbench: the run" << (ctx.probes.size() > 1 ? " of " + probe->name : std::string())
             << " ended before its end time: " << ToUtf8(probe->reason) << "\n";
    if (const auto why = ExplainEndReason(probe->reason, [&ctx](int n) { return Message(ctx, n); },
                                            WithNetlistNames(probe->reportBefore, ctx.plan)))
      *ctx.err << "  what it means: " << *why << "\n";
    code = kExitRunFailed;
  }
  return code;
}

}  // namespace wb
