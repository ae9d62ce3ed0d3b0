#include "workbench/run_session.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "host/entry_points.h"
#include "plat/module.h"
#include "plat/resource.h"
#include "plat/window.h"
#include "workbench/circuit_listing.h"
#include "workbench/host_parameters.h"
#include "workbench/netlist_parser.h"
#include "workbench/placing.h"
#include "workbench/settings_line.h"
#include "workbench/statements.h"
#include "workbench/time_base.h"
#include "workbench/utf.h"

namespace wb {
namespace {

constexpr int kContinue = -1;
constexpr uint32_t kMsgStep = 1025;     // to the instrument window: a display step begins
constexpr uint32_t kMsgCurrent = 1024;  // to the instrument window: the measured current
// A run that sends nothing to the window for this long is given up.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// After an error report, a run that sends nothing for this long has stopped
// (a missing numerical-library function leaves the power button on).
constexpr auto kSilenceAfterError = std::chrono::seconds(2);
// A run with more display steps than this gets a note before it starts.
constexpr double kManySteps = 1e5;
// Quiet time after the end of a run in which its last reports arrive.
constexpr int kDrainMs = 300;

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

// Progress is shown only when standard error is a terminal.
bool StderrIsTerminal() {
  std::error_code ec;
  return std::filesystem::is_character_file("/proc/self/fd/2", ec) &&
         std::filesystem::read_symlink("/proc/self/fd/2", ec).string().rfind("/dev/null", 0) != 0;
}

uint16_t CatalogueLanguage(uint16_t language) {
  static constexpr uint16_t kLanguages[] = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};
  for (uint16_t l : kLanguages)
    if (l == language) return language;
  return 9;
}

std::u16string Message(const RunContext& ctx, int number) {
  const plat::ModuleHandle q = ctx.libraries.Handle(InfoOf(Library::Instrument).file);
  return plat::LoadString(q, CatalogueLanguage(ctx.language) * 1000 + number).value_or(u"");
}

// The folder of the files written when none is named: beside the program's
// bin folder, so that a build keeps its outputs to itself.
std::string DefaultOutFolder() {
  const std::filesystem::path program(plat::ModuleFileName(plat::MainProgram()));
  std::error_code ec;
  const auto dir = std::filesystem::weakly_canonical(program.parent_path() / ".." / "workbench-out", ec);
  return ec ? std::string("workbench-out") : dir.string();
}

// --- passes ---------------------------------------------------------------

int ReadInput(RunContext& ctx) {
  RunOptions& o = ctx.options;
  if (!ReadFile(o.file, ctx.fileText)) {
    *ctx.err << o.file << ": cannot be read\n";
    return kExitBadInput;
  }
  ParseResult parsed = ParseNetlist(ctx.fileText);
  PlanResult planned;
  if (parsed.errors.empty()) {
    planned = PlanPlacement(parsed.netlist, o.instrument);
    parsed.errors = planned.errors;
  }
  if (!parsed.errors.empty()) {
    for (const NetlistError& e : parsed.errors)
      *ctx.err << o.file << ":" << (e.line > 0 ? std::to_string(e.line) + ":" : std::string()) << " " << e.what << "\n";
    return kExitBadInput;
  }
  ctx.netlist = std::move(parsed.netlist);
  ctx.plan = std::move(planned.plan);
  if (o.end) {
    ctx.endTime = *o.end;
  } else if (ctx.netlist.tran) {
    const auto t = EndTimeText(ctx.netlist.tran->stop);
    if (!t) {
      *ctx.err << o.file << ":" << ctx.netlist.tran->line << ": the .tran stop time does not fit the end-time field "
               << "(at most 99:59:59:999999)\n";
      return kExitBadInput;
    }
    ctx.endTime = *t;
  } else {
    *ctx.err << o.file << ": no end time: the run would never end by itself. Give --end hh:mm:ss:uuuuuu "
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
  if (o.outDir.empty()) o.outDir = DefaultOutFolder();
  if (!o.quiet) *ctx.out << CircuitListing(ctx.netlist);
  if (!o.quiet)
    for (const std::string& n : ctx.plan.notes) *ctx.out << "  note: " << n << "\n";
  for (const std::string& w : ctx.plan.warnings) *ctx.err << o.file << ": warning: " << w << "\n";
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
    *ctx.err << ctx.options.file << ": " << error << "\n";
    return kExitHostFault;
  }
  return kContinue;
}

int OpenInstrument(RunContext& ctx) {
  const LibraryInfo& info = InfoOf(Library::Instrument);
  const plat::ModuleHandle q = ctx.libraries.Handle(info.file);
  if (!ctx.panel.Attach(q)) {
    *ctx.err << "workbench: " << plat::ModuleFileName(q) << " has no driving interface for its window\n";
    return kExitHostFault;
  }
  auto change = reinterpret_cast<TChangeCompo>(plat::GetProcAddress(q, host::entry_names::kChangeCompo));
  if (change == nullptr) {
    *ctx.err << "workbench: " << info.file << " exports no ChangeCompo\n";
    return kExitHostFault;
  }
  // The table's entry of the instrument library counts its open windows.
  for (int64_t i = 0; i < ctx.tables.libraries.Count(); ++i)
    if (ctx.tables.libraries.At(i).Composant == info.code) ++ctx.tables.libraries.At(i).Activate;
  const plat::Hwnd before = ctx.panel.NewestForm();
  change(ctx.host->Handle(), static_cast<uint16_t>(ctx.plan.instrument),
         static_cast<uint16_t>(ctx.tables.components.Count() - 1), &ctx.tables.components, &ctx.tables.libraries,
         &ctx.tables.params, ctx.language);
  const plat::Hwnd form = ctx.panel.NewestForm();
  if (form == 0 || form == before) {
    *ctx.err << "workbench: the instrument window did not open\n";
    return kExitHostFault;
  }
  ctx.panel.SetForm(form);
  const PlacedPart& ins = ctx.plan.parts[static_cast<size_t>(ctx.plan.instrument)];
  ctx.caption = Message(ctx, 188) + u" " + ToUtf16(ins.Designator());
  return kContinue;
}

int SetControls(RunContext& ctx) {
  const RunOptions& o = ctx.options;
  InstrumentPanel& p = ctx.panel;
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
  ctx.secondsPerDivision = DialSecondsPerDivision(position).value_or(ctx.tables.params.At(param::kOffTimePerDiv));
  const double steps = ctx.endSeconds / (ctx.secondsPerDivision / 16.0);
  if (steps > kManySteps)
    *ctx.err << "workbench: note: about " << static_cast<long long>(steps) << " display steps to reach the end time\n";
  return kContinue;
}

int RunInstrument(RunContext& ctx) {
  InstrumentPanel& p = ctx.panel;
  auto lastActivity = std::chrono::steady_clock::now();
  plat::SetMessageHook([&ctx, &lastActivity](plat::Hwnd h, uint32_t msg, uintptr_t w, intptr_t) {
    if (h != ctx.panel.Form()) return;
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

// Settings of the opened instrument as its record now holds them.
InstrumentSettings KeptSettings(const RunContext& ctx) {
  const AComposant& a = ctx.tables.components.At(ctx.plan.instrument);
  InstrumentSettings s = FromKeptTexts(ReadField(a.ADonne[kEntryTimebase], 16), ReadField(a.ADonne[kEntryDivide], 16),
                                       ReadField(a.ADonne[kEntryRange], 16));
  const PlacedPart& ins = ctx.plan.parts[static_cast<size_t>(ctx.plan.instrument)];
  s.designator = ins.source.substr(1);
  for (const InstrumentSettings& old : ctx.netlist.settings)
    if (Lower(old.designator) == Lower(s.designator)) {
      s.designator = old.designator;
      s.line = old.line;
    }
  return s;
}

// The files written when none is named: OUT/<netlist name>.png and .csv.
void DefaultOutputs(RunOptions& o) {
  const std::string stem = std::filesystem::path(o.file).stem().string();
  const std::filesystem::path dir(o.outDir);
  if (o.png.empty()) o.png = (dir / (stem + ".png")).string();
  if (o.samples.empty()) o.samples = (dir / (stem + ".csv")).string();
}

std::string MessageAreaPath(const RunOptions& o) {
  return (std::filesystem::path(o.outDir) / (std::filesystem::path(o.file).stem().string() + ".messages.txt")).string();
}

void MakeFolderOf(const std::string& file) {
  const std::filesystem::path dir = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
}

int WriteOutputs(RunContext& ctx) {
  RunOptions& o = ctx.options;
  DefaultOutputs(o);
  MakeFolderOf(o.png);
  MakeFolderOf(o.samples);
  int code = kContinue;
  if (!o.png.empty()) {
    if (ctx.panel.SavePng(o.png))
      *ctx.out << "picture: " << o.png << "\n";
    else {
      *ctx.err << "workbench: " << o.png << ": the picture could not be written\n";
      code = kExitHostFault;
    }
  }
  if (!o.samples.empty()) {
    std::ofstream f(o.samples, std::ios::binary);
    f << SamplesCsv(ctx.samples);
    if (f)
      *ctx.out << "samples: " << o.samples << " (" << ctx.samples.size() << " rows)\n";
    else {
      *ctx.err << "workbench: " << o.samples << ": cannot be written\n";
      code = kExitHostFault;
    }
  }
  if (o.save) {
    const InstrumentSettings s = KeptSettings(ctx);
    const int before = ctx.plan.parts[static_cast<size_t>(ctx.plan.instrument)].line;
    std::ofstream f(o.file, std::ios::binary);
    f << WriteSettings(ctx.fileText, s, before);
    if (f)
      *ctx.out << "settings saved: " << SettingsComment(s) << "\n";
    else {
      *ctx.err << "workbench: " << o.file << ": cannot be written\n";
      code = kExitHostFault;
    }
  }
  return code;
}

void CloseInstrument(RunContext& ctx) {
  InstrumentPanel& p = ctx.panel;
  if (p.Form() == 0) return;
  if (p.State("AM") == 1) p.Click("AM");
  p.Close();
  while (plat::WaitForMessages(50)) plat::ProcessPendingMessages();
  p.ProcessMessages();
}

// Prints the message area, one line per report, and keeps it in OUT/<name>.messages.txt.
void PrintMessageArea(const RunContext& ctx) {
  if (!ctx.host) return;
  std::string text;
  for (const Report& r : ctx.host->MessageArea()) text += ToUtf8(r.text) + "\n";
  for (const std::string& f : ctx.host->ProtocolFaults()) text += "(host: " + f + ")\n";
  *ctx.out << "message area:\n";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) *ctx.out << "  " << line << "\n";
  const std::string path = MessageAreaPath(ctx.options);
  MakeFolderOf(path);
  std::ofstream f(path, std::ios::binary);
  f << text;
  if (f) *ctx.out << "message area kept in: " << path << "\n";
}

void PrintSummary(const RunContext& ctx) {
  const CurrentStats s = Stats(ctx.samples);
  const double wall = std::chrono::duration<double>(ctx.ended - ctx.started).count();
  const double simulated = ctx.samples.empty() ? 0.0 : ctx.samples.back().time;
  char wallText[32];
  std::snprintf(wallText, sizeof wallText, "%.3f s", wall);
  *ctx.out << "summary: " << ToUtf8(ctx.reason) << " | " << ctx.samples.size() << " display steps | "
           << EngineeringSeconds(simulated) << " simulated | " << wallText << " wall | current min "
           << EngineeringAmperes(s.min) << ", max " << EngineeringAmperes(s.max) << ", mean "
           << EngineeringAmperes(s.mean) << ", rms " << EngineeringAmperes(s.rms) << "\n";
}

}  // namespace

int RunWorkbench(RunContext& ctx) {
  using Pass = int (*)(RunContext&);
  int code = kContinue;
  for (Pass pass : {ReadInput, OpenHost, PlaceCircuit, OpenInstrument, SetControls, RunInstrument}) {
    code = pass(ctx);
    if (code != kContinue) break;
  }
  const bool ran = code == kContinue;
  if (ran) code = WriteOutputs(ctx);
  CloseInstrument(ctx);
  PrintMessageArea(ctx);
  if (!ran) return code;
  PrintSummary(ctx);
  if (code != kContinue) return code;
  return ctx.timeReached ? kExitTimeReached : kExitRunFailed;
}

}  // namespace wb

#if defined(__SANITIZE_ADDRESS__)
// The instrument window draws its texts through fontconfig, whose pattern
// caches live as long as the process in blocks the leak checker cannot trace
// to a root; they are not ours to free. The window's module cannot lend the
// program its suppression, so the program that drives it carries one.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
// Measuring the window's texts starts the font stack's set-up on a thread of
// its own, which works on fontconfig's caches under locks that the thread
// checker cannot see (the system libraries are not instrumented). Those
// reports are not about our code; everything of ours stays checked.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so.1\n"
         "race:libglib-2.0.so.0\n"
         "race:libpango-1.0.so.0\n"
         "race:libpangoft2-1.0.so.0\n";
}
#endif
