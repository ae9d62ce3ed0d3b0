/*
 * Picks the text for a help topic by its exact, lower-case name. The scales text comes whole from
 * ScalesHelpText and the language line from LanguageList, while the parameter table is put
 * together here from fixed descriptions and computed defaults.
 */
#include "workbench/cli/help_topics.h"

#include <cstdio>

#include "workbench/cli/dial_scales.h"
#include "workbench/cli/languages.h"
#include "workbench/netlist/netlist.h"
#include "workbench/placing/host_parameters.h"

namespace wb {
namespace {

std::string ParamsHelpText() {
  // An empty netlist and untouched options yield the defaults, so the printed column follows
  // HostParameters instead of repeating its numbers.
  const std::vector<double> d = HostParameters(Netlist{}, RunOptions{});
  struct Row {
    int k;
    const char* meaning;
  };
  // Each k is both the number printed for --param and the index into d, so it must lie within the
  // vector HostParameters returns.
  static const Row kRows[] = {
      {param::kAmbient, "start value of every component's own state entry (the host's temperature, °C)"},
      {param::kOffTimePerDiv, "seconds per division while the time-base dial is at Off (default: 16 x the .tran step)"},
      {param::kCurrentFactor, "factor applied to the measured current before the window shows it"},
      {param::kNewtonIterations, "Newton iterations per sub-step before the step is halved"},
      {param::kMaxSubSteps, "largest number of sub-steps of one display step; past it the run ends with "
                            "\"Number of points reached\""},
      {param::kTolerance, "relative tolerance of the convergence test, and a tenth of it of each internal step's error "
                          "(used when 0 < value <= 0.1, else 0.001); 1e-5 for long runs of ringing circuits"},
      {param::kJournal, "1: the run's reports go to the message area as 0132 lines; anything else: none"},
      {param::kAuto, "not 0: iterate each sub-step (Newton); 0: one solve per sub-step"},
      {param::kSolver, "2: the linear solver (the whole display step in one call); else Newton sub-steps "
                       "(--solver sets 10 and 19 together)"},
  };
  std::string out =
      "Host parameters (--param K=V): the host's simulation settings the libraries read.\n"
      "  K   default  meaning\n";
  char line[512];
  for (const Row& r : kRows) {
    std::snprintf(line, sizeof line, "  %-2d  %-7g  %s\n", r.k, d[static_cast<size_t>(r.k)], r.meaning);
    out += line;
  }
  // These numbers are fixed text: the 9 rows above and the 11 entries named here make up the 20 of
  // kHostParameterCount. A new row means taking its number out of this line.
  out += "  Entries 6, 7, 8 and 11 .. 18 are read by no library of this workbench (default 0).\n";
  return out;
}

}  // namespace

// Kept apart from the comparisons in HelpTopic, so a new topic has to be added in both places.
std::string HelpTopicList() { return "scales, params, languages"; }

// On false, `text` is left as it was.
bool HelpTopic(std::string_view topic, std::string& text) {
  if (topic == "scales") {
    text = ScalesHelpText();
  } else if (topic == "params") {
    text = ParamsHelpText();
  } else if (topic == "languages") {
    text = "Languages of the message catalogue (--language NUMBER or CODE):\n  " + LanguageList() + "\n";
  } else {
    return false;
  }
  return true;
}

}  // namespace wb
