#include "workbench/run/run_passes.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "plat/module.h"
#include "plat/window.h"
#include "workbench/netlist/default_circuit.h"
#include "workbench/placing/placing.h"
#include "workbench/netlist/settings_line.h"
#include "workbench/netlist/statements.h"
#include "workbench/cli/utf.h"

namespace wb {
namespace {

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
  const std::string stem = OutputStem(o);
  const std::filesystem::path dir(o.outDir);
  if (o.png.empty()) o.png = (dir / (stem + ".png")).string();
  if (o.samples.empty()) o.samples = (dir / (stem + ".csv")).string();
}

std::string MessageAreaPath(const RunOptions& o) {
  return (std::filesystem::path(o.outDir) / (OutputStem(o) + ".messages.txt")).string();
}

void MakeFolderOf(const std::string& file) {
  const std::filesystem::path dir = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
}

}  // namespace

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
    // Written beside the file and then put in its place, so that a failed
    // write never leaves the netlist half written.
    const std::string temp = o.file + ".saving";
    bool written = false;
    {
      std::ofstream f(temp, std::ios::binary);
      f << WriteSettings(ctx.fileText, s, before);
      f.close();
      written = static_cast<bool>(f);
    }
    std::error_code ec;
    if (written) std::filesystem::rename(temp, o.file, ec);
    if (written && !ec) {
      *ctx.out << "settings saved: " << SettingsComment(s) << "\n";
    } else {
      std::filesystem::remove(temp, ec);
      *ctx.err << "workbench: " << o.file << ": the settings cannot be written back\n";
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

}  // namespace wb
