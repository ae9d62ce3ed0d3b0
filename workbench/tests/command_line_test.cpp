/*
 * Tests how the workbench's arguments become a run with its options, a help or version request, or
 * an error with a message. The command line tests pass ParseCommandLine an argument list without
 * the program's name, then look at the action, the options in run or the error text. The last two
 * tests need no command line: one turns seconds into the text of an end time, the other converts
 * between UTF-8 and UTF-16. No test shares state with another, so their order does not matter.
 */
#include "workbench/cli/command_line.h"

#include <gtest/gtest.h>

#include "workbench/cli/utf.h"

namespace wb {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  // Mixes "--name value" with "--name=value". --divide takes no value, so the --position after it
  // must be read as the next option. In --param=9=0 the first "=" ends the option's name and the
  // second separates parameter 9 from its value 0.
  const CommandLine cl = ParseCommandLine({"run", "x.cir", "--timebase", "12", "--range=5", "--divide", "--position",
                                           "7", "--log", "--end", "00:01:30:500000", "--language", "12", "--param",
                                           "3=20", "--param=9=0", "--solver", "linear", "--png", "a.png",
                                           "--samples", "s.csv", "--save", "--instrument", "Ins3", "--out", "o"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  const RunOptions& o = cl.run;
  EXPECT_EQ(o.file, "x.cir");
  EXPECT_EQ(o.timebase, 12);
  EXPECT_EQ(o.range, 5);
  EXPECT_EQ(o.divide, true);
  EXPECT_EQ(o.position, 7);
  EXPECT_TRUE(o.log);
  EXPECT_EQ(o.end, "00:01:30:500000");
  EXPECT_EQ(o.language, 12);
  // --param may be repeated; the pairs are kept in the order given.
  EXPECT_EQ(o.params, (std::vector<std::pair<int, double>>{{3, 20.0}, {9, 0.0}}));
  EXPECT_EQ(o.solver, "linear");
  EXPECT_EQ(o.png, "a.png");
  EXPECT_EQ(o.samples, "s.csv");
  EXPECT_TRUE(o.save);
  EXPECT_EQ(o.instruments, std::vector<std::string>{"Ins3"});
  EXPECT_EQ(o.outDir, "o");
}

// Without a file the embedded default circuit runs; it has no file to save
// the settings into, so --save is refused (in RefusesWhatItCannotUse).
TEST(CommandLine, NoFileRunsTheDefaultCircuit) {
  const CommandLine cl = ParseCommandLine({"run", "--out", "o"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  EXPECT_TRUE(cl.run.file.empty());
  // Position 0 means that the message begins with this text; what follows it is left open.
  EXPECT_EQ(ParseCommandLine({"run", "--save"}).error.find("--save needs a FILE"), 0u);
}

// What --help lists is taken after "run" as well as on its own.
TEST(CommandLine, HelpAndVersionAfterRun) {
  // Help and version win over a run, even after a file has been read.
  const struct {
    std::vector<std::string> args;
    CommandLine::Action action;
  } cases[] = {
      {{"--version"}, CommandLine::Action::Version},
      {{"run", "--version"}, CommandLine::Action::Version},
      {{"run", "x.cir", "--version"}, CommandLine::Action::Version},
      {{"run", "-h"}, CommandLine::Action::Help},
      {{"run", "x.cir", "--help"}, CommandLine::Action::Help},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).action, c.action) << c.args.back();
}

// The refusals that name the way to what the user meant.
TEST(CommandLine, RefusalsSayWhatWasMeant) {
  // A name ending in .cir or a lone "-" looks like a netlist, so the message offers the run
  // command for it. The "--png=-" spelling is reported in the same form as "--png -".
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"rc.cir"}, "unknown command 'rc.cir'; to run a netlist: workbench run rc.cir"},
      {{"-"}, "unknown command '-'; to run a netlist: workbench run -"},
      {{"simulate"}, "unknown command 'simulate'"},
      {{"run", "x.cir", "--samples", "-"}, "--samples -: an output needs a file name"},
      {{"run", "x.cir", "--png=-"}, "--png -: an output needs a file name"},
      {{"run", "x.cir", "--plot", "-"}, "--plot -: an output needs a file name"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    ASSERT_EQ(cl.action, CommandLine::Action::Error) << c.args.back();
    EXPECT_EQ(cl.error.rfind(c.message, 0), 0u) << cl.error;
  }
  // The loop compares only the beginning of a message, so this full comparison proves that a plain
  // word gets no suggestion to run it.
  EXPECT_EQ(ParseCommandLine({"simulate"}).error, "unknown command 'simulate'");
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // "1m" and "10m" have a prefix but no unit, and 50pA exists only with division, which
  // contradicts --no-divide. Parameter limits differ: 3=0 is refused although ReadsEveryOption
  // accepts 9=0, and 4=2147483647 is refused although it fits an int. A nan compares false with
  // every limit, so a test for too small or too large alone would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"simulate", "x.cir"},
      {"run", "--save"},
      {"run", "x.cir", "--timebase", "27"},
      {"run", "x.cir", "--timebase", "3ms"},
      {"run", "x.cir", "--timebase", "1m"},
      {"run", "x.cir", "--range", "-1"},
      {"run", "x.cir", "--range", "20mA"},
      {"run", "x.cir", "--range", "10m"},
      {"run", "x.cir", "--range", "50pA", "--no-divide"},
      {"run", "x.cir", "--language", "11"},
      {"run", "x.cir", "--language", "xx"},
      {"help", "colours"},
      {"run", "x.cir", "--position", "five"},
      {"run", "x.cir", "--end", "00:00:10"},
      {"run", "x.cir", "--end", "0a:00:00:000000"},
      {"run", "x.cir", "--param", "20=1"},
      {"run", "x.cir", "--param", "3"},
      {"run", "x.cir", "--param", "3=x"},
      // Values that make a run loop for ever, overflow or fail under another name.
      {"run", "x.cir", "--param", "3=2147483648"},
      {"run", "x.cir", "--param", "3=0"},
      {"run", "x.cir", "--param", "4=2147483647"},
      {"run", "x.cir", "--param", "1=1e9"},
      {"run", "x.cir", "--param", "2=1e300"},
      {"run", "x.cir", "--param", "0=nan"},
      {"run", "x.cir", "--solver", "euler"},
      {"run", "x.cir", "--png"},
      {"run", "x.cir", "--frobnicate"},
      {"run", "x.cir", "y.cir"},
      {"run", "x.cir", "--samples", "-"},
      {"run", "x.cir", "--png", "-"},
      {"run", "x.cir", "--plot", "-"},
  };
  for (const auto& args : bad) {
    const CommandLine cl = ParseCommandLine(args);
    // back() on an empty vector is undefined, so the case without arguments needs a label of its
    // own.
    EXPECT_EQ(cl.action, CommandLine::Action::Error) << (args.empty() ? "(none)" : args.back());
    EXPECT_FALSE(cl.error.empty());
  }
}

// A dial setting as the dial shows it or as its position; a range value
// below the undivided table presses the division button.
TEST(CommandLine, ReadsDialValuesInUnits) {
  // An empty optional means that the option must stay unset, which differs from position 0 and
  // from divide being false.
  struct Case {
    std::vector<std::string> args;
    std::optional<int> timebase, range;
    std::optional<bool> divide;
  };
  // A value with a unit fixes the division button too: 10nA is position 17 undivided, while the
  // smaller 5nA is position 0 divided. A bare number is a position and leaves the button unset
  // unless --divide is given. Case, spaces and "/div" do not matter: 0.5 ms/div and 500µS both
  // give 13.
  const Case cases[] = {
      {{"--timebase", "1ms"}, 12, {}, {}},
      {{"--timebase", "off"}, 0, {}, {}},
      {{"--timebase=OFF"}, 0, {}, {}},
      {{"--timebase", "500\u00b5S"}, 13, {}, {}},
      {{"--timebase", "0.5 ms/div"}, 13, {}, {}},
      {{"--timebase", "20ns"}, 26, {}, {}},
      {{"--timebase", "5s"}, 1, {}, {}},
      {{"--timebase", "7"}, 7, {}, {}},
      {{"--range", "10mA"}, {}, 5, false},
      {{"--range", "500uA/div"}, {}, 8, false},
      {{"--range", ".5 A"}, {}, 2, false},
      {{"--range", "10nA"}, {}, 17, false},
      {{"--range", "5nA"}, {}, 0, true},
      {{"--range", "50pA", "--divide"}, {}, 4, true},
      {{"--range", "5"}, {}, 5, {}},
      {{"--range", "5", "--divide"}, {}, 5, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "x.cir"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandLine cl = ParseCommandLine(args);
    ASSERT_EQ(cl.action, CommandLine::Action::Run) << c.args[0] << " " << c.args.back() << ": " << cl.error;
    EXPECT_EQ(cl.run.timebase, c.timebase) << c.args.back();
    EXPECT_EQ(cl.run.range, c.range) << c.args.back();
    EXPECT_EQ(cl.run.divide, c.divide) << c.args.back();
  }
  // A value the dial does not have names the ones it has.
  const CommandLine bad = ParseCommandLine({"run", "x.cir", "--timebase", "3ms"});
  // The refusal lists the dial's own values, so the user sees the neighbours of the 3ms that does
  // not exist.
  EXPECT_NE(bad.error.find("2ms 1ms 500us"), std::string::npos) << bad.error;
}

TEST(CommandLine, ReadsLanguagesByNumberCodeOrName) {
  // Number, code and name lead to the same number, in upper or lower case. The numbers have gaps:
  // 57 is valid while 11 is not.
  const std::pair<const char*, int> cases[] = {{"12", 12}, {"fr", 12}, {"JA", 17}, {"German", 7}, {"57", 57}};
  for (const auto& [text, number] : cases)
    EXPECT_EQ(ParseCommandLine({"run", "--language", text}).run.language, number) << text;
  const CommandLine bad = ParseCommandLine({"run", "--language", "11"});
  EXPECT_NE(bad.error.find("12 fr French"), std::string::npos) << bad.error;
}

// The text is hours, minutes, seconds and microseconds: 3723.000004 s is 1 h, 2 min, 3 s and 4 µs.
// A double holds that value only nearly, so rounding up must not turn its 4 µs into 5, whereas the
// extra 0.1 µs in 1.0000001 must give a full one.
TEST(CommandLine, EndTimeTextRoundsUpToTheMicrosecond) {
  EXPECT_EQ(EndTimeText(0.01), "00:00:00:010000");
  EXPECT_EQ(EndTimeText(90.5), "00:01:30:500000");
  EXPECT_EQ(EndTimeText(1.0000001), "00:00:01:000001");
  EXPECT_EQ(EndTimeText(3723.000004), "01:02:03:000004");
  // No text exists for a zero length, nor for 360000 s, which is 100 hours and does not fit two
  // digits.
  EXPECT_FALSE(EndTimeText(0).has_value());
  EXPECT_FALSE(EndTimeText(360000).has_value());
}

TEST(Utf, RoundTripsEveryPlane) {
  // The four characters take one, two, three and four bytes in UTF-8. The last lies above U+FFFF
  // and becomes a surrogate pair, so the UTF-16 text has five units.
  const std::string text = "a\xC2\xB5\xE0\xA4\xB8\xF0\x9F\x98\x80";  // a, micro sign, Devanagari, emoji
  const std::u16string u = ToUtf16(text);
  EXPECT_EQ(u, std::u16string(u"a\u00B5\u0938\U0001F600"));
  EXPECT_EQ(ToUtf8(u), text);
  // An invalid byte becomes one U+FFFD and the character after it survives. The literal is split
  // because "\xFFb" would be read as a single hex escape.
  EXPECT_EQ(ToUtf16("\xFF" "b"), std::u16string(u"\uFFFDb"));
  // Half a surrogate pair has no UTF-8 form, so it becomes U+FFFD as well.
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace wb
