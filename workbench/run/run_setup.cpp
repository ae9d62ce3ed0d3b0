#include "workbench/run/run_passes.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "host/entry_points.h"
#include "plat/file.h"
#include "plat/module.h"
#include "plat/screen.h"
#include "plat/standard_streams.h"
#include "plat/utf8_path.h"
#include "workbench/checks/circuit_checks.h"
#include "workbench/outputs/instrument_paths.h"
#include "workbench/netlist/circuit_listing.h"
#include "workbench/netlist/default_circuit.h"
#include "workbench/placing/host_parameters.h"
#include "workbench/netlist/netlist_parser.h"
#include "workbench/placing/placing.h"
#include "workbench/cli/dial_scales.h"
#include "workbench/cli/utf.h"
#include "workbench/outputs/output_paths.h"
#include "workbench/outputs/printable_text.h"
#include "workbench/outputs/run_summary.h"
#include "workbench/run/interrupt.h"
#include "workbench/run/netlist_file.h"

namespace wb {
namespace {

// A run with more display steps than this gets a note before it starts.
constexpr double kManySteps = 1e5;

// Netlist errors shown before the rest are only counted.
constexpr size_t kErrorsShown = 20;

// Most bytes of a netlist error or warning shown: one that quotes a runaway
// line (a file that is no netlist) is cut there.
constexpr size_t kLongestMessage = 400;

// How far each instrument window on the screen lies right of and below the
// one opened before it, in pixels.
constexpr int kCascadeStep = 32;

// Whether `file` is a regular file (through links), or names nothing or a
// folder (which reading the netlist refuses with its own reason). A name
// the system takes for a device (CON on Windows) is none of these.
bool IsRegularOrMissing(const std::string& file) {
  if (plat::IsDeviceName(file)) return false;
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(plat::PathFromUtf8(file), ec);
  return !std::filesystem::exists(st) || std::filesystem::is_regular_file(st) || std::filesystem::is_directory(st);
}

// The name of a placed instrument as the run's messages and files give it:
// "Ins2" for VIns2.
std::string InstrumentName(const PlacedPart& instrument) { return instrument.source.substr(1); }

bool StopRequested() { return InterruptSignal() != 0; }

// A run stopped while its netlist was read: nothing ran, nothing is written.
int StoppedWhileRead(RunContext& ctx) {
  *ctx.err << "workbench: " << SignalName(InterruptSignal())
           << ": the run was stopped while its netlist was read; no file is written\n";
  return InterruptExitCode(InterruptSignal());
}

}  // namespace

int ReadInput(RunContext& ctx) {
  RunOptions& o = ctx.options;
  const std::string name = InputName(o);
  if (o.file.empty() && o.save) {
    *ctx.err << "workbench: --save needs a FILE: the embedded default circuit has no file to keep the settings in\n";
    return kExitBadInput;
  }
  if (o.file == kStandardInputName && o.save) {
    *ctx.err << "workbench: --save needs a FILE: standard input has no file to keep the settings in\n";
    return kExitBadInput;
  }
  if (o.save && o.file != kStandardInputName && !IsRegularOrMissing(o.file)) {
    *ctx.err << "workbench: --save needs a FILE: " << Printable(name)
             << " is not a regular file (a pipe or a device) to keep the settings in\n";
    return kExitBadInput;
  }
  ParseResult parsed;
  {
    // A request to stop ends a wait for the netlist or its included files
    // (a pipe, a terminal, a FIFO with no writer yet).
    const WaitsInterrupted waits;
    if (o.file.empty()) {
      ctx.fileText = DefaultCircuitText();
      if (!o.quiet)
        *ctx.out << "no netlist file given: running the embedded default circuit (the same as examples/"
                 << kDefaultCircuitName << ".cir)\n";
    } else if (std::string error; !ReadNetlistFile(o.file, ctx.fileText, error, kMaxNetlistBytes, StopRequested)) {
      if (StopRequested()) return StoppedWhileRead(ctx);
      *ctx.err << Printable(name) << ": " << error << "\n";
      return kExitBadInput;
    }
    // Included files are read as the netlist is, relative to its folder.
    NetlistSource source;
    if (o.file != kStandardInputName) source.path = o.file;
    source.read = [&ctx](const std::string& path, std::string& text, std::string& error) {
      if (!ReadNetlistFile(path, text, error, kMaxNetlistBytes, StopRequested)) return false;
      ctx.includedFiles.push_back(path);
      return true;
    };
    parsed = ParseNetlist(ctx.fileText, source);
    if (StopRequested()) return StoppedWhileRead(ctx);
  }
  // Standard output or error appended to the netlist or a file it includes
  // ('>> rc.cir') would add the listing, the summary or the faults to it:
  // refused before any is written, told on the other stream (with no word
  // when both go there).
  std::vector<std::string> inputs = ctx.includedFiles;
  if (!o.file.empty() && o.file != kStandardInputName) inputs.insert(inputs.begin(), o.file);
  for (const std::string& file : inputs) {
    const int streams = plat::StandardStreamOf(file);
    if (streams == 0) continue;
    if (streams != 3)
      *(streams == 1 ? ctx.err : ctx.out) << "workbench: standard " << (streams == 1 ? "output" : "error")
                                          << " goes to " << Printable(file)
                                          << (file == o.file ? ", the netlist itself" : ", which the netlist includes")
                                          << ": the run would write its text into it; send it elsewhere\n";
    return kExitBadInput;
  }
  PlanResult planned;
  CircuitFindings checked;
  if (parsed.errors.empty()) {
    planned = PlanPlacement(parsed.netlist, o.instruments);
    parsed.errors = planned.errors;
  }
  if (parsed.errors.empty()) {
    std::vector<std::string> opened;
    for (int i : planned.plan.instruments) opened.push_back(planned.plan.parts[static_cast<size_t>(i)].source);
    checked = CheckCircuit(parsed.netlist, opened);
    parsed.errors = checked.errors;
  }
  if (!parsed.errors.empty()) {
    for (size_t i = 0; i < parsed.errors.size() && i < kErrorsShown; ++i) {
      const NetlistError& e = parsed.errors[i];
      *ctx.err << Printable(name) << ":" << (e.line > 0 ? std::to_string(e.line) + ":" : std::string()) << " "
               << Printable(e.what, kLongestMessage) << "\n";
    }
    if (parsed.errors.size() > kErrorsShown)
      *ctx.err << Printable(name) << ": ... and " << parsed.errors.size() - kErrorsShown << " more errors\n";
    return kExitBadInput;
  }
  ctx.netlist = std::move(parsed.netlist);
  ctx.plan = std::move(planned.plan);
  if (o.end) {
    ctx.endTime = *o.end;
  } else if (ctx.netlist.tran) {
    const auto t = EndTimeText(ctx.netlist.tran->stop);
    if (!t) {
      *ctx.err << name << ":" << ctx.netlist.tran->line << ": the .tran stop time does not fit the end-time field "
               << "(at most 99:59:59:999999)\n";
      return kExitBadInput;
    }
    ctx.endTime = *t;
  } else {
    *ctx.err << name << ": no end time: the run would never end by itself. Give --end hh:mm:ss:uuuuuu "
             << "or a .tran line (its stop time is the end time).\n";
    return kExitBadInput;
  }
  ctx.endSeconds = std::stoi(ctx.endTime.substr(0, 2)) * 3600.0 + std::stoi(ctx.endTime.substr(3, 2)) * 60.0 +
                   std::stoi(ctx.endTime.substr(6, 2)) + std::stoi(ctx.endTime.substr(9, 6)) / 1e6;
  if (ctx.endSeconds == 0) {
    *ctx.err << "workbench: an end time of 0 means no end time; the run would never end by itself\n";
    return kExitBadInput;
  }

  ctx.language = static_cast<uint16_t>(o.language.value_or(9));
  if (!o.quiet) *ctx.out << Printable(CircuitListing(ctx.netlist));
  if (o.verbose)
    for (const std::string& n : ctx.plan.notes) *ctx.out << "  note: " << Printable(n) << "\n";
  for (const std::string& w : ctx.plan.warnings)
    *ctx.err << Printable(name) << ": warning: " << Printable(w, kLongestMessage) << "\n";
  for (const NetlistError& w : checked.warnings)
    *ctx.err << Printable(name) << ":" << (w.line > 0 ? std::to_string(w.line) + ":" : std::string()) << " warning: "
             << Printable(w.what, kLongestMessage) << "\n";
  // The end-time field counts whole microseconds; a .tran stop time between
  // them is rounded up, which a run of a few microseconds notices.
  if (!o.end && std::fabs(ctx.endSeconds - ctx.netlist.tran->stop) > 1e-9 * ctx.netlist.tran->stop) {
    char stop[32], end[32];
    std::snprintf(stop, sizeof stop, "%g s", ctx.netlist.tran->stop);
    std::snprintf(end, sizeof end, "%g s", ctx.endSeconds);
    *ctx.err << Printable(name) << ":" << ctx.netlist.tran->line << ": warning: the .tran stop time " << stop
             << " is not a whole number of microseconds, the unit of the end-time field: the run ends at "
             << ctx.endTime << " (" << end << ")\n";
  }
  return kContinue;
}

int PlanOutputs(RunContext& ctx) {
  std::string error;
  std::vector<std::string> instruments;
  for (int part : ctx.plan.instruments)
    instruments.push_back(InstrumentName(ctx.plan.parts[static_cast<size_t>(part)]));
  if (!PlanOutputPaths(ctx.options, ctx.includedFiles, instruments, ctx.outputs, error)) {
    *ctx.err << "workbench: " << Printable(error) << "\n";
    return kExitBadInput;
  }
  return kContinue;
}

int OpenHost(RunContext& ctx) {
  ctx.host = std::make_unique<HostWindow>();
  std::string error;
  if (!LoadLibraries(ctx.libraries, error)) {
    *ctx.err << "workbench: " << error << "\n";
    return kExitHostFault;
  }
  FillLibraryTable(ctx.libraries, ctx.tables);
  const std::vector<double> params = HostParameters(ctx.netlist, ctx.options);
  host::ResizeHostArray(ctx.tables.params, static_cast<int64_t>(params.size()));
  for (size_t i = 0; i < params.size(); ++i) ctx.tables.params.At(static_cast<int64_t>(i)) = params[i];
  StartLibraries(ctx.libraries, ctx.tables, ctx.host->Handle(), ctx.host->Handle(), ctx.language);
  return kContinue;
}

int PlaceCircuit(RunContext& ctx) {
  std::string error;
  if (!PlaceComponents(ctx.plan, ctx.netlist.settings, ctx.libraries, ctx.tables, ctx.language, error)) {
    *ctx.err << Printable(InputName(ctx.options)) << ": " << Printable(error) << "\n";
    return kExitHostFault;
  }
  // The values a library cannot use pass the netlist reader; the run would
  // end with "RInCompo error" naming nothing. Ask each library first, as
  // the run will, and name the component and its line.
  for (size_t i = 0; i < ctx.plan.parts.size(); ++i) {
    const PlacedPart& part = ctx.plan.parts[i];
    const LibraryInfo& info = InfoOf(part.library);
    auto count = reinterpret_cast<TRInCompo>(
        plat::GetProcAddress(ctx.libraries.Handle(info.file), host::entry_names::kRInCompo));
    if (count == nullptr ||
        count(ctx.host->Handle(), &ctx.tables.components.At(static_cast<int64_t>(i)), &ctx.tables.libraries,
              &ctx.tables.params) >= 1)
      continue;
    *ctx.err << Printable(InputName(ctx.options)) << ":" << (part.line > 0 ? std::to_string(part.line) + ":" : "")
             << " " << Printable(part.source) << ": " << info.file << " cannot use its values";
    if (!part.paramText.empty()) *ctx.err << " '" << Printable(part.paramText) << "'";
    *ctx.err << ": one of them is outside what the component takes (the run would end with \"RInCompo error\")\n";
    return kExitBadInput;
  }
  return kContinue;
}

int OpenInstrument(RunContext& ctx) {
  const LibraryInfo& info = InfoOf(Library::Instrument);
  const plat::ModuleHandle q = ctx.libraries.Handle(info.file);
  auto change = reinterpret_cast<TChangeCompo>(plat::GetProcAddress(q, host::entry_names::kChangeCompo));
  if (change == nullptr) {
    *ctx.err << "workbench: " << info.file << " exports no ChangeCompo\n";
    return kExitHostFault;
  }
  const RunOptions& o = ctx.options;
  const bool several = ctx.plan.instruments.size() > 1;
  for (int part : ctx.plan.instruments) {
    auto probe = std::make_unique<Probe>();
    probe->part = part;
    const PlacedPart& ins = ctx.plan.parts[static_cast<size_t>(part)];
    probe->name = InstrumentName(ins);
    probe->png = several ? PerInstrumentPath(o.png, probe->name) : o.png;
    probe->samplesPath = several ? PerInstrumentPath(o.samples, probe->name) : o.samples;
    probe->plotPath = several ? PerInstrumentPath(o.plot, probe->name) : o.plot;
    // The table's entry of the instrument library counts its open windows.
    for (int64_t i = 0; i < ctx.tables.libraries.Count(); ++i)
      if (ctx.tables.libraries.At(i).Composant == info.code) ++ctx.tables.libraries.At(i).Activate;
    // The window ChangeCompo opens is the form that this thread did not own before.
    const std::vector<plat::Hwnd> before = WindowsOfThisThread();
    change(ctx.host->Handle(), static_cast<uint16_t>(part), static_cast<uint16_t>(ctx.tables.components.Count() - 1),
           &ctx.tables.components, &ctx.tables.libraries, &ctx.tables.params, ctx.language);
    const plat::Hwnd form = FormCreatedSince(before);
    if (form == 0) {
      *ctx.err << "workbench: the instrument window of " << probe->name << " did not open\n";
      return kExitHostFault;
    }
    probe->panel.SetForm(form);
    probe->caption = Message(ctx, 188) + u" " + ToUtf16(ins.Designator());
    // The instrument centres each window it opens on the screen, all at
    // the same spot: the host cascades the second and later ones so that
    // none hides another.
    const int k = static_cast<int>(ctx.probes.size());
    if (ctx.onScreen && k > 0) plat::MoveOnScreenBy(form, kCascadeStep * k, kCascadeStep * k);
    ctx.probes.push_back(std::move(probe));
  }
  return kContinue;
}

namespace {

int SetControlsOf(RunContext& ctx, Probe& probe) {
  const RunOptions& o = ctx.options;
  InstrumentPanel& p = probe.panel;
  bool ok = true;
  if (o.timebase) ok &= p.Turn("Temps", *o.timebase);
  if (o.range) ok &= p.Turn("CurRotaV1", *o.range);
  if (o.divide && p.State("DivW") != (*o.divide ? 1 : 0)) ok &= p.Click("DivW");
  if (o.position) ok &= p.Turn("V50A1", *o.position);
  if (o.log && p.State("log1") != 1) ok &= p.Click("log1");
  // The end-time field keeps its separators: type the digits.
  std::u16string digits;
  for (char c : ctx.endTime)
    if (c != ':') digits += static_cast<char16_t>(c);
  ok &= p.Type("T2", digits);
  if (ToUtf8(p.Text("T2")) != ctx.endTime) ok &= p.Type("T2", ToUtf16(ctx.endTime));
  if (!ok || ToUtf8(p.Text("T2")) != ctx.endTime) {
    *ctx.err << "workbench: the instrument window did not take the settings (end time field shows '"
             << ToUtf8(p.Text("T2")) << "')\n";
    return kExitHostFault;
  }
  const int position = p.State("Temps").value_or(0);
  const std::optional<double> dial = DialSecondsPerDivision(position);
  probe.secondsPerDivision = dial.value_or(ctx.tables.params.At(param::kOffTimePerDiv));
  // A run must advance and end: refused before the power goes on.
  if (!(probe.secondsPerDivision > 0) || !std::isfinite(probe.secondsPerDivision)) {
    *ctx.err << "workbench: the time base is Off and host parameter " << param::kOffTimePerDiv
             << " (seconds per division at Off) is " << probe.secondsPerDivision
             << ": the run would not advance; give it a time above 0 (--param " << param::kOffTimePerDiv
             << "=S, or the .tran step) or turn the time base (--timebase N)\n";
    return kExitBadInput;
  }
  probe.clock.Start(probe.secondsPerDivision);
  // The run measures the steps that end below the end time, at least one.
  const double steps = std::max(1.0, std::ceil(ctx.endSeconds / (probe.secondsPerDivision / 16.0) - 1e-9) - 1.0);
  const int64_t limit = o.maxSteps.value_or(kDefaultMaxSteps);
  if (!(steps <= static_cast<double>(limit))) {
    char text[160];
    std::snprintf(text, sizeof text, "%.3g display steps (%s at %s per step)", steps,
                  EngineeringSeconds(ctx.endSeconds).c_str(), EngineeringSeconds(probe.secondsPerDivision / 16).c_str());
    *ctx.err << "workbench: the run would take " << text << ", more than the limit of " << limit
             << "; raise it with --max-steps N, or end sooner (--end) or turn the time base to a longer time (--timebase N)\n";
    return kExitBadInput;
  }
  if (steps > kManySteps)
    *ctx.err << "workbench: note: about " << static_cast<int64_t>(steps) << " display steps to reach the end time\n";
  return kContinue;
}

}  // namespace

int SetControls(RunContext& ctx) {
  for (const auto& probe : ctx.probes) {
    const int code = SetControlsOf(ctx, *probe);
    if (code != kContinue) return code;
  }
  return kContinue;
}

}  // namespace wb
