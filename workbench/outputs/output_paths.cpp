#include "workbench/outputs/output_paths.h"

#include <filesystem>

#include "plat/file.h"
#include "plat/standard_streams.h"
#include "plat/utf8_path.h"
#include "workbench/netlist/default_circuit.h"
#include "workbench/outputs/instrument_paths.h"
#include "workbench/outputs/output_file.h"
#include "workbench/run/netlist_file.h"

namespace fs = std::filesystem;

namespace wb {
namespace {

// Whether two paths name one file: the same file when both exist (links
// count), otherwise one name as the system resolves names (on Windows
// "OUT.PNG" and "out.png." name out.png). Devices such as /dev/null, or NUL
// on Windows, take any number of outputs.
bool SameFile(const std::string& first, const std::string& second) {
  if (plat::IsDeviceName(first) || plat::IsDeviceName(second)) return false;
  const fs::path a = plat::PathFromUtf8(first), b = plat::PathFromUtf8(second);
  std::error_code ec;
  const fs::file_status sa = fs::status(a, ec), sb = fs::status(b, ec);
  if (fs::exists(sa) && fs::exists(sb))
    return fs::is_regular_file(sa) && fs::equivalent(a, b, ec) && !ec;
  return plat::SameFileName(first, second);
}

// A named file: a name the system allows, its folder must exist, and it
// must not be a folder itself.
bool CheckNamed(const char* option, const std::string& file, std::string& error) {
  if (const std::string fault = plat::FileNameFault(file); !fault.empty()) {
    error = std::string(option) + " " + file + ": " + fault + "; name another file";
    return false;
  }
  std::error_code ec;
  const fs::path p = plat::PathFromUtf8(file);
  if (fs::is_directory(p, ec)) {
    error = std::string(option) + " " + file + ": is a folder; name a file";
    return false;
  }
  const fs::path dir = p.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    error = std::string(option) + " " + file + ": the folder " + plat::Utf8FromPath(dir) + " does not exist";
    return false;
  }
  return true;
}

}  // namespace

bool PlanOutputPaths(RunOptions& o, const std::vector<std::string>& included,
                     const std::vector<std::string>& instruments, OutputPaths& paths, std::string& error) {
  const bool outNamed = !o.outDir.empty();
  if (!outNamed) o.outDir = kDefaultOutFolder;
  const std::string stem = OutputStem(o);
  const fs::path dir = plat::PathFromUtf8(o.outDir);
  if (!o.png.empty() && !CheckNamed("--png", o.png, error)) return false;
  if (!o.samples.empty() && !CheckNamed("--samples", o.samples, error)) return false;
  if (!o.plot.empty() && !CheckNamed("--plot", o.plot, error)) return false;
  // The message area goes beside a named file, never beside a device.
  auto besideable = [](const std::string& f) {
    std::error_code ec;
    const fs::file_status st = fs::status(plat::PathFromUtf8(f), ec);
    return !f.empty() && !plat::IsDeviceName(f) && (!fs::exists(st) || fs::is_regular_file(st));
  };
  const std::string beside = besideable(o.samples) ? o.samples : besideable(o.png) ? o.png : std::string();
  const bool inFolder = o.png.empty() || o.samples.empty() || outNamed || beside.empty();
  auto inDir = [&](const char* extension) {
    return plat::Utf8FromPath(dir / plat::PathFromUtf8(stem + extension));
  };
  paths.png = o.png.empty() ? inDir(".png") : o.png;
  paths.samples = o.samples.empty() ? inDir(".csv") : o.samples;
  paths.messages = outNamed || beside.empty()
                       ? inDir(".messages.txt")
                       : plat::Utf8FromPath(plat::PathFromUtf8(beside).replace_extension(".messages.txt"));
  // Every file the run writes; with several instruments each writes its
  // own picture, samples and plot, under names made from those given.
  struct Output {
    std::string what;
    std::string path;
  };
  std::vector<Output> outputs;
  auto add = [&](const char* what, const std::string& path) {
    if (instruments.size() < 2) {
      outputs.push_back({what, path});
      return;
    }
    for (const std::string& name : instruments)
      outputs.push_back({std::string(what) + " for " + name, PerInstrumentPath(path, name)});
  };
  add("--png", paths.png);
  add("--samples", paths.samples);
  outputs.push_back({"the message area", paths.messages});
  add("--plot", o.plot);
  const bool fromFile = !o.file.empty() && o.file != kStandardInputName;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].path.empty()) continue;
    if (fromFile && SameFile(outputs[i].path, o.file)) {
      error = outputs[i].what + " " + outputs[i].path + ": is the netlist " + o.file +
              " itself; name another file";
      return false;
    }
    if (o.file == kStandardInputName && plat::StandardInputReads(outputs[i].path)) {
      error = outputs[i].what + " " + outputs[i].path +
              ": is the file standard input reads the netlist from; name another file";
      return false;
    }
    for (const std::string& file : included)
      if (SameFile(outputs[i].path, file)) {
        error = outputs[i].what + " " + outputs[i].path + ": is " + file +
                ", which the netlist includes; name another file";
        return false;
      }
    // Written beside and put in its place, the file would leave the stream
    // writing into the old one, and what the file held before (">>") lost.
    if (const int streams = plat::StandardStreamOf(outputs[i].path)) {
      error = outputs[i].what + " " + outputs[i].path + ": is the file standard " +
              ((streams & 1) != 0 ? "output goes to, which takes the listing and the summary"
                                  : "error goes to, which takes the run's faults and warnings") +
              "; name another file";
      return false;
    }
    for (size_t j = 0; j < i; ++j)
      if (SameFile(outputs[i].path, outputs[j].path)) {
        error = outputs[i].what + " " + outputs[i].path + ": is also " + outputs[j].what +
                "; name another file";
        return false;
      }
    // A file there already that may not be written (read-only, or held
    // open by another program on Windows) is refused before the run
    // instead of failing to be replaced once the run is over.
    std::error_code ec;
    std::string why;
    if (!plat::IsDeviceName(outputs[i].path) && fs::is_regular_file(plat::PathFromUtf8(outputs[i].path), ec) &&
        !MayWriteFile(outputs[i].path, why)) {
      error = outputs[i].what + " " + outputs[i].path + ": " + why + "; name another file";
      return false;
    }
  }
  if (inFolder) {
    std::error_code ec, seen;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, seen)) {
      error = "--out " + o.outDir + ": the folder cannot be made" +
              (fs::exists(fs::symlink_status(dir, seen)) ? ": a file of that name is there"
               : ec                                       ? ": " + ec.message()
                                                          : std::string());
      return false;
    }
  }
  o.png = paths.png;
  o.samples = paths.samples;
  return true;
}

}  // namespace wb
