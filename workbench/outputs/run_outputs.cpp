#include "workbench/run/run_passes.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "plat/module.h"
#include "plat/window.h"
#include "workbench/netlist/default_circuit.h"
#include "workbench/placing/placing.h"
#include "workbench/netlist/settings_line.h"
#include "workbench/netlist/statements.h"
#include "workbench/cli/utf.h"
#include "workbench/checks/end_reasons.h"
#include "numlib/run_notes.h"
#include "workbench/outputs/netlist_names.h"
#include "workbench/outputs/output_file.h"
#include "workbench/outputs/printable_text.h"
#include "workbench/outputs/settings_saving.h"

namespace wb {
namespace {

// Settings of an opened instrument as its record now holds them.
InstrumentSettings KeptSettings(const RunContext& ctx, const Probe& probe) {
  const AComposant& a = ctx.tables.components.At(probe.part);
  InstrumentSettings s = FromKeptTexts(ReadField(a.ADonne[kEntryTimebase], 16), ReadField(a.ADonne[kEntryDivide], 16),
                                       ReadField(a.ADonne[kEntryRange], 16));
  const PlacedPart& ins = ctx.plan.parts[static_cast<size_t>(probe.part)];
  s.designator = ins.source.substr(1);
  for (const InstrumentSettings& old : ctx.netlist.settings)
    if (Lower(old.designator) == Lower(s.designator)) {
      s.designator = old.designator;
      s.line = old.line;
    }
  return s;
}

// How long closing the window may take to be reported to the host.
constexpr auto kCloseLimit = std::chrono::seconds(60);

}  // namespace

int WriteOutputs(RunContext& ctx) {
  const RunOptions& o = ctx.options;
  int code = kContinue;
  for (const auto& probe : ctx.probes) {
    Probe& pr = *probe;
    // Each run leaves its files once; a run switched on again on the
    // screen writes them again.
    if (!pr.unwritten) continue;
    pr.unwritten = false;
    // A run switched on again and off before its first step (a double
    // click on Power) has nothing to put in place of the files of the run
    // before: they stay.
    if (pr.recordings > 1 && pr.samples.Count() == 0) {
      pr.samples.Drop();
      *ctx.err << "workbench: " << pr.name
               << " measured nothing when it was switched on again: the files of its run before are kept\n";
      continue;
    }
    if (!pr.png.empty()) {
      std::string error;
      if (WriteFileThrough(pr.png, [&pr](const std::string& at, std::string&) { return pr.panel.SavePng(at); }, error))
        *ctx.out << "picture: " << pr.png << "\n";
      else {
        *ctx.err << "workbench: " << pr.png << ": the picture could not be written"
                 << (error.empty() ? std::string() : ": " + error) << "\n";
        code = kExitHostFault;
      }
    }
    if (!pr.samplesPath.empty()) {
      std::string error;
      if (pr.samples.Close(error))
        *ctx.out << "samples: " << pr.samplesPath << " (" << pr.samples.Count() << " rows)\n";
      else {
        *ctx.err << "workbench: " << pr.samplesPath << ": cannot be written: " << error << "\n";
        code = kExitHostFault;
      }
    }
    if (!pr.plotPath.empty() && WritePlot(ctx, pr) != kContinue) code = kExitHostFault;
  }
  if (o.save && !ctx.onScreen && SaveKeptSettings(ctx) != kContinue) code = kExitHostFault;
  // On the screen the windows stay open after a run: the lines about its
  // files are out as soon as the files are.
  if (ctx.onScreen) *ctx.out << std::flush;
  return code;
}

int SaveKeptSettings(RunContext& ctx) {
  const RunOptions& o = ctx.options;
  int code = kContinue;
  for (const auto& probe : ctx.probes) {
    const InstrumentSettings s = KeptSettings(ctx, *probe);
    const int line = ctx.plan.parts[static_cast<size_t>(probe->part)].line;
    std::string error;
    if (SaveSettings(o.file, s, LineOf(ctx.fileText, line), error)) {
      *ctx.out << "settings saved: " << SettingsComment(s) << "\n";
    } else {
      *ctx.err << "workbench: " << o.file << ": " << error << "\n";
      code = kExitHostFault;
    }
  }
  return code;
}

void CloseInstrument(RunContext& ctx) {
  for (const auto& probe : ctx.probes) {
    InstrumentPanel& p = probe->panel;
    if (p.Form() == 0 || !plat::IsWindow(p.Form())) continue;  // closed by the user on the screen
    if (p.State("AM") == 1) p.Click("AM");
    const int closed = ctx.host->WindowsClosed();
    p.Close();
    // The window tells the host when it has closed (message 1024 with 27, 1).
    const auto started = std::chrono::steady_clock::now();
    plat::RunMessageLoop([&] {
      return ctx.host->WindowsClosed() == closed && std::chrono::steady_clock::now() - started < kCloseLimit;
    });
    p.ProcessMessages();
  }
}

// Prints the message area, one line per report, and keeps it in its file.
int PrintMessageArea(const RunContext& ctx) {
  std::string text;
  for (const Report& r : ctx.host->MessageArea()) text += WithNetlistNames(ToUtf8(r.text), ctx.plan) + "\n";
  for (const std::string& f : ctx.host->ProtocolFaults()) text += "(host: " + f + ")\n";
  *ctx.out << "message area:\n";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) *ctx.out << "  " << Printable(line) << "\n";
  const std::string& path = ctx.outputs.messages;
  if (path.empty()) return kContinue;
  std::string error;
  if (!WriteWholeFile(path, text, error)) {
    *ctx.err << "workbench: " << path << ": the message area cannot be written: " << error << "\n";
    return kExitHostFault;
  }
  *ctx.out << "message area kept in: " << path << "\n";
  return kContinue;
}

void PrintSummary(const RunContext& ctx) {
  for (const auto& probe : ctx.probes) {
    const Probe& pr = *probe;
    // The wall time of its last run (from the workbench's start when it
    // was never switched on).
    const auto started = pr.recordings > 0 ? pr.started : ctx.started;
    const auto ended = pr.recordings > 0 ? pr.ended : ctx.ended;
    char wallText[32];
    std::snprintf(wallText, sizeof wallText, "%.3f s", std::chrono::duration<double>(ended - started).count());
    const CurrentStats s = pr.samples.Figures();
    const double simulated = pr.samples.Last().time;
    *ctx.out << "summary" << (ctx.probes.size() > 1 ? " " + pr.name : std::string()) << ": "
             << Printable(WithNetlistNames(ToUtf8(pr.reason), ctx.plan)) << " | " << pr.samples.Count() << " display steps | "
             << EngineeringSeconds(simulated) << " simulated | " << wallText << " wall | ";
    if (pr.samples.Count() == 0)
      *ctx.out << "no samples: the instrument measured nothing\n";
    else
      *ctx.out << "current min " << EngineeringAmperes(s.min) << ", max " << EngineeringAmperes(s.max) << ", mean "
               << EngineeringAmperes(s.mean) << ", rms " << EngineeringAmperes(s.rms) << "\n";
  }
}

std::vector<std::u16string> TakeSolverNotes(const RunContext& ctx) {
  std::vector<std::u16string> notes;
  const plat::ModuleHandle numlib = ctx.libraries.Handle(kNumericalLibrary);
  auto take = numlib ? reinterpret_cast<TTakeRunNotes>(plat::GetProcAddress(numlib, numlib::kTakeRunNotes)) : nullptr;
  if (take == nullptr) return notes;
  std::u16string text(5000, u'\0');
  while (take(text.data(), static_cast<int32_t>(text.size())) > 0) {
    std::u16string_view rest(text.data());
    for (std::size_t end; (end = rest.find(u';')) != std::u16string_view::npos; rest.remove_prefix(end + 1))
      notes.emplace_back(rest.substr(0, end));
  }
  return notes;
}

void PrintSolverNotes(const RunContext& ctx) {
  for (const std::u16string& note : TakeSolverNotes(ctx)) {
    const std::u16string named = WithNetlistNames(note, ctx.plan);
    *ctx.err << "workbench: " << Printable(ToUtf8(named)) << "\n";
    if (const auto why = ExplainSolverNote(named)) *ctx.err << "  what it means: " << *why << "\n";
  }
}

}  // namespace wb
