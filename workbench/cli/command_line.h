// The workbench's command line: "workbench run [FILE] [options]"; without a
// FILE the embedded default circuit runs (default_circuit.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wb {

// Number of entries of the host parameter array that --param may set.
inline constexpr int kHostParameterCount = 20;

struct RunOptions {
  std::string file;                       // the netlist (empty: the embedded default circuit)
  std::optional<int> timebase;            // --timebase 12 / 1ms / off: time-base dial position 0 .. 26
  std::optional<int> range;               // --range 5 / 10mA: current-range dial position 0 .. 17
  std::optional<bool> divide;             // --divide / --no-divide: range division button
  std::optional<int> position;            // --position N: position dial 0 .. 10
  bool log = false;                       // --log: logarithmic scale box
  std::optional<std::string> end;         // --end hh:mm:ss:uuuuuu, as typed into the end-time field
  std::optional<int> language;            // --language 12 / fr: a language of the catalogue
  std::vector<std::pair<int, double>> params;  // --param K=V, in order
  std::optional<std::string> solver;      // --solver newton|linear
  std::string png;                        // --png FILE (default: OUT/<name>.png)
  std::string plot;                       // --plot FILE.svg|.png: the whole run (none by default)
  std::string samples;                    // --samples FILE (default: OUT/<name>.csv)
  std::string outDir;                     // --out DIR: where the default files go (empty: workbench-out in the current folder)
  bool save = false;                      // --save
  // --instrument Ins3, VIns3, a list "Ins1,Ins2" or "all"; repeated, the
  // lists add up (empty: the first instrument of the netlist).
  std::vector<std::string> instruments;
  bool quiet = false;                     // --quiet: no circuit listing
  bool window = false;                    // --window: the windows on the screen, open until closed
  std::optional<double> pace;             // --pace N: simulated time at most N times wall time
  bool verbose = false;                   // --verbose: notes about renumbered components
  std::optional<int64_t> maxSteps;        // --max-steps N: most display steps a run may take
};

// Most display steps a run takes without --max-steps.
inline constexpr int64_t kDefaultMaxSteps = 10'000'000;

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Error;
  RunOptions run;
  std::string helpTopic;  // for Action::Help: "workbench help TOPIC" (empty: the usage)
  std::string error;      // for Action::Error
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Usage text printed for --help and after a command-line error.
std::string UsageText();

// Whether `text` is an end time of the form hh:mm:ss:uuuuuu (2, 2, 2 and 6 digits).
bool IsEndTimeText(const std::string& text);

// Seconds as an end-time text, rounded up to the next microsecond so that a
// run reaches the time; nothing when it does not fit 99:59:59:999999.
std::optional<std::string> EndTimeText(double seconds);

}  // namespace wb
