/*
 * Turns the argument list into a CommandLine: an action with the run's options, a help topic or an
 * error text. The first argument picks the action; for a run, one loop reads options and the file
 * name in any order, and the first problem ends it through the fail helper. Checks that concern
 * two options together wait until the loop is done, and only then is the action set to Run. Number
 * parsing is strict, and the end-time helpers test and produce the same hh:mm:ss:uuuuuu form.
 */
#include "workbench/cli/command_line.h"

#include "workbench/cli/parameter_limits.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "workbench/cli/dial_scales.h"
#include "workbench/cli/help_topics.h"
#include "workbench/cli/languages.h"
#include "workbench/cli/parameter_limits.h"
#include "workbench/plot/plot_render.h"

namespace wb {
namespace {

// Accepts a number only if it uses up the whole text and lies within low and high, both included.
// Empty text, "5x", a leading space or plus sign and an overflow are refused, and out then keeps
// its value.
bool ParseInt(const std::string& s, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& s, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", which isfinite keeps out. It ignores the locale, so the
  // decimal sign is a point on any system.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// '-' names standard input as the netlist; the outputs are files (the
// standard output carries the listing and the summary).
std::string StandardOutputRefusal(const std::string& option) {
  return option + " -: an output needs a file name ('-' stands for standard input only as the netlist; "
                  "/dev/stdout writes to the standard output)";
}

// Tests the form only, not the range of the fields: two digits three times, six digits at the end,
// and colons at positions 2, 5 and 8, which makes 15 characters.
bool IsEndTimeText(const std::string& text) {
  if (text.size() != 15) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool colon = i == 2 || i == 5 || i == 8;
    if (colon ? text[i] != ':' : !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::optional<std::string> EndTimeText(double seconds) {
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(seconds > 0)) return std::nullopt;
  // Rounds up to whole microseconds, so the run does not end before the time asked for. The small
  // subtraction absorbs floating-point noise: a product of 1100.0000000001 gives 1100, not 1101.
  const double micros = std::ceil(seconds * 1e6 - 1e-6);
  // The limit is 99:59:59:999999, the largest time two hour digits can hold. Infinity stops here
  // too, before the conversion to an integer, which could not represent it.
  if (micros > 359999999999.0) return std::nullopt;
  const auto total = static_cast<long long>(micros);
  // For 3661.5 s the total is 3661500000, which splits into 500000 microseconds and 3661 seconds
  // and prints as 01:01:01:500000.
  const long long us = total % 1000000, s = total / 1000000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld:%06lld", s / 3600, s / 60 % 60, s % 60, us);
  return std::string(buf);
}

std::string UsageText() {
  return "usage: workbench run [FILE] [options]\n"
         "  FILE                  the netlist; without it the embedded default circuit runs\n"
         "                        (examples/rc.cir: an RC step, 1 ms per division, 10 divisions)\n"
         "  --instrument InsN     the instrument to open (default: the first); VInsN, a list\n"
         "                        Ins1,Ins2 or all open several, each with its window and files\n"
         "  --timebase T          time-base dial: a value 5s .. 1ms .. 20ns, off (the .tran\n"
         "                        step per 1/16 division), or a position 0 .. 26\n"
         "  --range R             current-range dial: a value 5A .. 10mA .. 10nA (5nA .. 10fA\n"
         "                        divided), or a position 0 .. 17\n"
         "  --divide, --no-divide press or release the range division button\n"
         "  --position N          position dial, 0 .. 10 (5: centre)\n"
         "  --log                 logarithmic scale\n"
         "  --end hh:mm:ss:uuuuuu end time (default: the .tran stop time)\n"
         "  --language L          language by number or code (9 or en, 12 or fr, 17 or ja, ...)\n"
         "  --param K=V           host parameter K (0 .. 19) := V (workbench help params)\n"
         "  --solver newton|linear\n"
         "  --png FILE            picture of the instrument window at the end\n"
         "  --plot FILE.svg|.png  the whole run's current against time (the window shows the\n"
         "                        last 10 divisions only)\n"
         "  --samples FILE        every measurement as CSV (step, time in s, current in A)\n"
         "  --out DIR             folder of the picture, samples and message area when no\n"
         "                        file is named (default: workbench-out in the current folder)\n"
         "  --save                write the instrument's settings back into FILE (needs FILE)\n"
         "  --quiet               do not list the circuit\n"
         "  --window              show the host's window and the instrument windows on the screen,\n"
         "                        live during the run and open after it until they are closed\n"
         "                        (--save then keeps the settings left on the dials)\n"
         "  --pace N              simulated time at most N times wall time (default: full speed)\n"
         "  --verbose             also tell which components are placed under other numbers\n"
         "  --max-steps N         most display steps a run may take (default 10000000)\n"
         "  --version             the workbench's version\n"
         "  FILE may be - : the netlist is read from standard input\n"
         "workbench help TOPIC    more about a topic: " + HelpTopicList() + "\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Returns a copy of the result with the error set. Options read before the failure are still in
  // it, so a caller must look at the action first.
  auto fail = [&](std::string what) {
    cl.action = CommandLine::Action::Error;
    cl.error = std::move(what);
    return cl;
  };
  if (args.empty()) return fail("no command given");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() > 2) return fail("help takes one topic: " + HelpTopicList());
    // The topic is looked up here only to refuse an unknown name; the text is dropped and the name
    // alone is passed on.
    std::string text;
    if (args.size() == 2 && !HelpTopic(args[1], text))
      return fail("no help topic '" + args[1] + "'; the topics are " + HelpTopicList());
    cl.action = CommandLine::Action::Help;
    if (args.size() == 2) cl.helpTopic = args[1];
    return cl;
  }
  if (args[0] == "--version") {
    cl.action = CommandLine::Action::Version;
    return cl;
  }
  if (args[0] != "run") {
    // A netlist given without the command: say how to run it.
    const bool looksLikeFile = args[0] == "-" || args[0].find_first_of("./") != std::string::npos;
    return fail("unknown command '" + args[0] + "'" +
                (looksLikeFile ? "; to run a netlist: workbench run " + args[0] : std::string()));
  }
  RunOptions& o = cl.run;
  // Kept as optionals, apart from the run options, because "not given" must differ from "no" when
  // the two are compared after the loop.
  std::optional<bool> divideOption;   // --divide / --no-divide as given
  std::optional<bool> divideByValue;  // the division a --range value asks for
  std::string rangeText;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string opt = args[i];
    std::optional<std::string> inlineValue;
    if (opt.rfind("--", 0) == 0) {
      const size_t eq = opt.find('=');
      // --param is kept out of the general split because its value has an equals sign of its own.
      // For --param=4=8192 the sign at index 7 ends the name, and the value is "4=8192".
      if (eq != std::string::npos && opt.rfind("--param", 0) != 0) {
        inlineValue = opt.substr(eq + 1);
        opt.resize(eq);
      } else if (eq != std::string::npos && opt.size() > 8 && opt[7] == '=') {
        inlineValue = opt.substr(8);
        opt.resize(7);
      }
    }
    // Takes the value after the equals sign if there was one, otherwise the next argument,
    // whatever it begins with. The second way moves i forward, so an option must call this only
    // once.
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // The target is set only on success, so an option that is absent stays distinguishable from
    // one given as 0.
    auto intOption = [&](int low, int high, std::optional<int>& target) -> bool {
      std::string v;
      int n = 0;
      if (!value(v) || !ParseInt(v, low, high, n)) return false;
      target = n;
      return true;
    };
    std::string v;
    if (opt == "--help" || opt == "-h") {
      // Ends the parsing at once: arguments after it are not looked at.
      cl.action = CommandLine::Action::Help;
      return cl;
    } else if (opt == "--version") {
      // Listed among the run options, so taken there as well.
      cl.action = CommandLine::Action::Version;
      return cl;
    } else if (opt == "--timebase") {
      int position = 0;
      std::string error;
      if (!value(v)) return fail("--timebase needs a value such as 1ms, off, or a position 0 .. 26");
      if (!ReadTimebase(v, position, error)) return fail(error);
      o.timebase = position;
    } else if (opt == "--range") {
      RangeSetting r;
      std::string error;
      if (!value(v)) return fail("--range needs a value such as 10mA, or a position 0 .. 17");
      if (!ReadRange(v, r, error)) return fail(error);
      o.range = r.position;
      // A range given as a value can settle the division as well. The text is kept so that the
      // check after the loop can quote it.
      divideByValue = r.divided;
      rangeText = v;
    } else if (opt == "--position") {
      if (!intOption(0, 10, o.position)) return fail("--position needs a position 0 .. 10");
    } else if (opt == "--language") {
      uint16_t number = 0;
      std::string error;
      if (!value(v)) return fail("--language needs a language: " + LanguageList());
      if (!ReadLanguage(v, number, error)) return fail(error);
      o.language = number;
    } else if (opt == "--divide" && !inlineValue) {
      // A switch takes no value. With one, as in --divide=1, its condition fails and the argument
      // ends up as an unknown option.
      divideOption = true;
    } else if (opt == "--no-divide" && !inlineValue) {
      divideOption = false;
    } else if (opt == "--log" && !inlineValue) {
      o.log = true;
    } else if (opt == "--save" && !inlineValue) {
      o.save = true;
    } else if (opt == "--window" && !inlineValue) {
      o.window = true;
    } else if (opt == "--pace") {
      double d = 0;
      if (!value(v) || !ParseDouble(v, d) || !(d >= 1e-9 && d <= 1e12))
        return fail("--pace needs a number N in 1e-9 .. 1e12: simulated time at most N times wall time");
      o.pace = d;
    } else if (opt == "--quiet" && !inlineValue) {
      o.quiet = true;
    } else if (opt == "--verbose" && !inlineValue) {
      o.verbose = true;
    } else if (opt == "--max-steps") {
      int64_t n = 0;
      // Only the end of the number is tested, not the error code: on empty text or an overflow n
      // keeps its 0, and the test below refuses it.
      const bool ok = value(v) && std::from_chars(v.data(), v.data() + v.size(), n).ptr == v.data() + v.size();
      if (!ok || n < 1) return fail("--max-steps needs a number of display steps above 0");
      o.maxSteps = n;
    } else if (opt == "--end") {
      if (!value(v) || !IsEndTimeText(v)) return fail("--end needs a time hh:mm:ss:uuuuuu, e.g. 00:00:00:010000");
      o.end = v;
    } else if (opt == "--param") {
      // Splits at the first equals sign; a missing value and a missing sign both come out as npos
      // and share one message.
      const size_t eq = value(v) ? v.find('=') : std::string::npos;
      int k = 0;
      double d = 0;
      if (eq == std::string::npos || !ParseInt(v.substr(0, eq), 0, kHostParameterCount - 1, k) ||
          !ParseDouble(v.substr(eq + 1), d))
        return fail("--param needs K=V with K 0 .. " + std::to_string(kHostParameterCount - 1) + " and a number V");
      // A well-formed number can still be unfit for this parameter. Accepted pairs are appended in
      // the order given, and a repeated K is not merged.
      if (const auto problem = ParameterProblem(k, d)) return fail("--param " + v + ": " + *problem);
      o.params.emplace_back(k, d);
    } else if (opt == "--solver") {
      if (!value(v) || (v != "newton" && v != "linear")) return fail("--solver needs newton or linear");
      o.solver = v;
    } else if (opt == "--png") {
      if (!value(v) || v.empty()) return fail("--png needs a file name");
      if (v == "-") return fail(StandardOutputRefusal("--png"));
      o.png = v;
    } else if (opt == "--plot") {
      // The result is stored because both tests below need it, and a second call would swallow
      // another argument.
      const bool given = value(v);
      if (given && v == "-") return fail(StandardOutputRefusal("--plot"));
      if (!given || !IsPlotFileName(v)) return fail("--plot needs a file name ending in .svg or .png");
      o.plot = v;
    } else if (opt == "--samples") {
      if (!value(v) || v.empty()) return fail("--samples needs a file name");
      if (v == "-") return fail(StandardOutputRefusal("--samples"));
      o.samples = v;
    } else if (opt == "--out") {
      if (!value(v) || v.empty()) return fail("--out needs a folder");
      o.outDir = v;
    } else if (opt == "--instrument") {
      if (!value(v) || v.empty()) return fail("--instrument needs a designator such as Ins3, a list or all");
      size_t from = 0;
      // The bound includes the end of the text, so a trailing comma yields one more, empty name:
      // "Ins1," gives Ins1, then starts again at 5, the length, and is refused. Without a comma
      // left, the position is clamped to the length and the loop ends after that name.
      while (from <= v.size()) {
        const size_t comma = std::min(v.find(',', from), v.size());
        std::string name = v.substr(from, comma - from);
        from = comma + 1;
        if (name.empty()) return fail("--instrument " + v + ": an empty name in the list");
        // Names are compared in lower case but stored as typed. The list also holds names from an
        // earlier --instrument, so repeats across two options are found as well.
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& earlier : o.instruments) {
          std::string e = earlier;
          for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (e == lower) return fail("--instrument " + name + " is named twice");
        }
        o.instruments.push_back(name);
      }
    } else if (opt.rfind("-", 0) == 0 && opt != "-") {
      // Quotes the argument as typed, since opt may have lost its "=value" part by now.
      return fail("unknown option '" + args[i] + "'");
    } else if (opt.empty()) {
      // An empty o.file means that no file was given, so accepting this argument would quietly run
      // the default circuit. A shell variable that is not set can produce one.
      return fail("an empty netlist file name: name the file, or give none to run the embedded default circuit");
    } else if (o.file.empty()) {
      o.file = opt;
    } else {
      return fail("more than one file given ('" + o.file + "', '" + opt + "')");
    }
  }
  // A contradiction exists only when both were given and differ, as with --range 5nA and
  // --no-divide. It is tested here because the two can come in either order.
  if (divideOption && divideByValue && *divideOption != *divideByValue)
    return fail("--range " + rangeText + " is " + (*divideByValue ? "a divided range" : "an undivided range") +
                ", which " + (*divideOption ? "--divide" : "--no-divide") + " contradicts");
  // The explicit switch comes first, then what the range value implies; with neither, the setting
  // stays empty.
  o.divide = divideOption ? divideOption : divideByValue;
  if (o.file.empty() && o.save)
    return fail("--save needs a FILE: the embedded default circuit has no file to keep the settings in");
  cl.action = CommandLine::Action::Run;
  return cl;
}

}  // namespace wb
