/*
 * Feeds short netlists as strings through ParseNetlist and compares the result: elements in file
 * order, models, .tran values, instrument settings, and errors with their line numbers. Tests of
 * valid netlists first assert that the error list is empty, since the indexes that follow assume
 * nothing was dropped. Defaults that depend on another line, such as the .tran step or the .ic
 * voltages, are checked on the finished elements, because that line may stand after the source or
 * capacitor it affects. ParseSpiceValue, which reads one number with its suffix, is tested on its
 * own first.
 */
#include "workbench/netlist/netlist_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "workbench/netlist/spice_value.h"

namespace wb {
namespace {

// Case does not matter to a suffix, so 2M is milli like 2m, and mega has to be written meg.
// Letters left after the suffix count as a unit and are dropped: 10uF is 10 times 1e-6. The longer
// suffix has to win over the shorter, or 3mil would read as 3e-3 instead of 3 times 25.4e-6. An e
// without digits after it is no exponent, so 1e is 1.
TEST(SpiceValue, SuffixesAndUnits) {
  // The last text is split into two literals because a hex escape takes in all hex digits that
  // follow it, and F is one. The bytes C2 B5 are the micro sign in UTF-8 and count as u.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1},        {"-2.5", -2.5},     {"+3", 3},         {"1e3", 1e3},       {"1.5E-3", 1.5e-3},
      {"2f", 2e-15},   {"2p", 2e-12},      {"2n", 2e-9},      {"2u", 2e-6},       {"2\xC2\xB5", 2e-6},
      {"2m", 2e-3},    {"2k", 2e3},        {"2meg", 2e6},     {"2MEG", 2e6},      {"2M", 2e-3},
      {"2g", 2e9},     {"2t", 2e12},       {"10uF", 10e-6},   {"1kOhm", 1e3},     {"5V", 5},
      {".5", 0.5},     {"1e", 1},          {"3mil", 3 * 25.4e-6}, {"4\xC2\xB5" "F", 4e-6},
  };
  for (const auto& c : cases) {
    const auto v = ParseSpiceValue(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  // The whole text must make sense as one number: the 2 of 1k2 and the /2 of 1/2 are not units, so
  // they refuse it. 1e999 is well formed but beyond the range of a double, and is refused rather
  // than read as infinity.
  for (const char* bad : {"", "k", "abc", "1k2", "1.2.3", "--1", "1e999", "1/2", "."})
    EXPECT_FALSE(ParseSpiceValue(bad).has_value()) << bad;
}

constexpr const char* kCircuit =
    "RC test circuit\n"
    "* a comment\n"
    "*@ Ins1 timebase=12 range=5 divide=1\n"
    "V1 in GND PULSE(0 5 0 1n 1n\n"
    "+ 5m 10m)   ; inline comment\n"
    "r1 IN mid 1k\n"
    "VIns1 mid out 0\n"
    "C1 out 0 1u ic=0\n"
    "L1 out x 10mH IC=1m\n"
    "L2 x 0 1m\n"
    "K1 L1 l2 0.5\n"
    "D1 x 0 dmod 2\n"
    "I1 0 x DC 1m SIN(0 1m 1k)\n"
    "V2 x 0 PWL(0 0 1m 1 2m 1)\n"
    "F1 x 0 VIns1 2\n"
    "D2 x 0 dmod AREA = 0.5\n"
    ".model DMOD D(IS=1e-14 N=1.5)\n"
    ".tran 10u 10m uic\n"
    ".end\n"
    "R99 not read\n";

TEST(NetlistParser, ReadsEveryElementKind) {
  const ParseResult r = ParseNetlist(kCircuit);
  // The streamed message is evaluated only when the assertion fails, which is when errors has a
  // first element; on success errors[0] is not touched. The tests below rely on the same.
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].line << ": " << r.errors[0].what;
  const Netlist& n = r.netlist;
  EXPECT_EQ(n.title, "RC test circuit");
  // Twelve elements from V1 to D2, in file order, which the fixed indexes below rely on.
  ASSERT_EQ(n.elements.size(), 12u);

  const Element& v1 = n.elements[0];
  EXPECT_EQ(v1.kind, Element::Kind::VoltageSource);
  EXPECT_EQ(v1.line, 4);
  EXPECT_EQ(v1.nodes, (std::vector<std::string>{"in", "0"}));
  EXPECT_EQ(v1.source.wave.kind, SourceWave::Kind::Pulse);
  EXPECT_EQ(v1.source.wave.args, (std::vector<double>{0, 5, 0, 1e-9, 1e-9, 5e-3, 10e-3}));
  // The kept text has the continuation joined by a space, without the plus sign and the inline
  // comment.
  EXPECT_EQ(v1.text, "PULSE(0 5 0 1n 1n 5m 10m)");

  EXPECT_EQ(n.elements[1].nodes, (std::vector<std::string>{"in", "mid"}));
  EXPECT_DOUBLE_EQ(n.elements[1].value, 1e3);
  EXPECT_TRUE(IsInstrument(n.elements[2]));
  EXPECT_FALSE(IsInstrument(n.elements[0]));
  // An ic=0 is a value given, not the absence of one: the optional has to hold 0.0 here, where a
  // capacitor without IC= would leave it empty.
  EXPECT_EQ(n.elements[3].ic, 0.0);
  EXPECT_DOUBLE_EQ(*n.elements[4].ic, 1e-3);
  // References are kept in lower case, so L1 and l2 find their inductors whatever case each line
  // uses.
  EXPECT_EQ(n.elements[6].refs, (std::vector<std::string>{"l1", "l2"}));
  EXPECT_EQ(n.elements[7].model, "dmod");
  // A bare number after the model name is the area; D2, at index 11, gives it as AREA = 0.5 with
  // spaces around the sign.
  EXPECT_EQ(n.elements[7].area, 2);
  // A source may have both a DC value and a time function; neither replaces the other.
  EXPECT_DOUBLE_EQ(n.elements[8].source.dc, 1e-3);
  EXPECT_EQ(n.elements[8].source.wave.kind, SourceWave::Kind::Sin);
  EXPECT_EQ(n.elements[9].source.wave.kind, SourceWave::Kind::Pwl);
  EXPECT_EQ(n.elements[10].refs, (std::vector<std::string>{"vins1"}));
  EXPECT_EQ(n.elements[11].area, 0.5);

  ASSERT_EQ(n.models.size(), 1u);
  EXPECT_EQ(n.models[0].name, "dmod");
  ASSERT_EQ(n.models[0].params.size(), 2u);
  // Parameter keys are lower-cased, while the model's text keeps the spelling of the file and
  // drops the parentheses.
  EXPECT_EQ(n.models[0].params[1].first, "n");
  EXPECT_EQ(n.models[0].text, "IS=1e-14 N=1.5");
  ASSERT_TRUE(n.tran.has_value());
  EXPECT_DOUBLE_EQ(n.tran->step, 10e-6);
  EXPECT_DOUBLE_EQ(n.tran->stop, 10e-3);
  EXPECT_TRUE(n.tran->uic);

  ASSERT_EQ(n.settings.size(), 1u);
  EXPECT_EQ(n.settings[0].designator, "Ins1");
  EXPECT_EQ(n.settings[0].timebase, 12);
  EXPECT_EQ(n.settings[0].range, 5);
  EXPECT_EQ(n.settings[0].divide, true);
  EXPECT_EQ(n.settings[0].line, 3);
}

// EXP's values as written; the time constants and TD2 left out take the
// .tran step (TD2 counted from TD1), as a simulator reads them; its V1 is the
// value at time 0.
TEST(NetlistParser, ExpArgumentsAsWrittenAndTheirDefaultsFromTheTranStep) {
  const ParseResult r = ParseNetlist(
      "t\nV1 a 0 EXP(0 5 10u 50u 500u 100u)\nI1 a 0 exp(1m 2m)\nV2 b 0 DC 3 EXP(1, -1, 1m)\n.tran 1u 1m\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  // The arguments are V1, V2, TD1, TAU1, TD2 and TAU2, and the step is 1u. The second source gives
  // two values, so TD1 becomes 0, both time constants 1u, and TD2 0 + 1u. The third gives TD1 =
  // 1m, so its TD2 is 1m + 1u; a plain 1u would lie before the rise begins. Its DC 3 takes
  // precedence over the first EXP value, which the other two use as dc.
  const struct {
    std::vector<double> args;
    double dc;
  } expected[] = {{{0, 5, 10e-6, 50e-6, 500e-6, 100e-6}, 0},
                  {{1e-3, 2e-3, 0, 1e-6, 1e-6, 1e-6}, 1e-3},
                  {{1, -1, 1e-3, 1e-6, 1e-3 + 1e-6, 1e-6}, 3}};
  ASSERT_EQ(r.netlist.elements.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const SourceValue& s = r.netlist.elements[k].source;
    EXPECT_EQ(s.wave.kind, SourceWave::Kind::Exp) << k;
    ASSERT_EQ(s.wave.args.size(), expected[k].args.size()) << k;
    for (size_t i = 0; i < s.wave.args.size(); ++i) EXPECT_DOUBLE_EQ(s.wave.args[i], expected[k].args[i]) << k;
    EXPECT_DOUBLE_EQ(s.dc, expected[k].dc) << k;
  }
}

// The netlist `text` reads as one source whose time function has `args`.
void ExpectOneSourceWithArgs(const char* text, const std::vector<double>& want) {
  // The callers run this helper in a loop, so the line of a failure alone would not tell which
  // netlist it was.
  SCOPED_TRACE(text);
  const ParseResult r = ParseNetlist(text);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.netlist.elements.size(), 1u);
  const std::vector<double>& args = r.netlist.elements[0].source.wave.args;
  // Stops before the loop could index past the end of want, and shows that no argument was added
  // beyond the expected defaults.
  ASSERT_EQ(args.size(), want.size());
  for (size_t i = 0; i < args.size(); ++i) EXPECT_DOUBLE_EQ(args[i], want[i]) << i;
}

// A PULSE rise or fall time of 0 or left out is the .tran step, as a
// simulator reads it, not the display step a time base other than Off makes
// longer; without a .tran line it stays to the source.
TEST(NetlistParser, PulseEdgesLeftOutTakeTheTranStep) {
  // With a step of 10u, PULSE(0 4) becomes 0 4 0 10u 10u: the delay is filled with 0 so that the
  // edges get their places, but width and period are not added. Each edge is decided alone, so 0 4
  // 0 2u keeps its rise and gains only the fall. A given edge shorter than the step, such as 1n,
  // stays as written.
  const struct {
    const char* text;
    std::vector<double> args;
  } cases[] = {
      {"t\nV1 a 0 PULSE(0 4 1m 0 0 1m 3m)\n.tran 10u 10m\n", {0, 4, 1e-3, 10e-6, 10e-6, 1e-3, 3e-3}},
      {"t\nI1 a 0 pulse(0 4)\n.tran 10u 10m\n", {0, 4, 0, 10e-6, 10e-6}},
      {"t\nV1 a 0 PULSE(0 4 0 2u)\n.tran 10u 10m\n", {0, 4, 0, 2e-6, 10e-6}},
      {"t\nV1 a 0 PULSE(0 4 0 1n 2n 1m)\n.tran 10u 10m\n", {0, 4, 0, 1e-9, 2e-9, 1e-3}},
      {"t\nV1 a 0 PULSE(0 4 1m 0 0)\n", {0, 4, 1e-3, 0, 0}},
      {"t\nV1 a 0 PULSE 0 4 1m 1u 2u\n", {0, 4, 1e-3, 1e-6, 2e-6}},  // without parentheses
      {"t\nV1 a 0 PULSE(0 4 0 0 1n 1m 2m 3)\n.tran 10u 10m\n", {0, 4, 0, 10e-6, 1e-9, 1e-3, 2e-3, 3}},  // NP pulses
  };
  for (const auto& c : cases) ExpectOneSourceWithArgs(c.text, c.args);
}

// A PWL's TD= and R= after its points, in any order and case: R= one of
// the times, in whatever form it is written.
TEST(NetlistParser, PwlDelayAndRepeat) {
  const ParseResult r = ParseNetlist(
      "t\nV1 a 0 PWL(0 0 0.5m 2 1m 0) TD=1m r=500u\nI1 a 0 pwl(0 0 1m 1) r=0\nV2 b 0 PWL(0 1 1m 0)\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.netlist.elements.size(), 3u);
  const SourceWave& v1 = r.netlist.elements[0].source.wave;
  EXPECT_DOUBLE_EQ(v1.pwlDelay, 1e-3);
  ASSERT_TRUE(v1.pwlRepeat.has_value());
  // Compared exactly, not with EXPECT_DOUBLE_EQ: the repeat time must be the very double stored
  // for its point, 0.5m in args[2], even though it was written as 500u and could differ in the
  // last bit.
  EXPECT_EQ(*v1.pwlRepeat, v1.args[2]);
  // Repeating from time 0 is a real setting, distinct from the empty optional of a PWL without r=
  // checked below.
  EXPECT_EQ(r.netlist.elements[1].source.wave.pwlRepeat, 0.0);
  EXPECT_EQ(r.netlist.elements[2].source.wave.pwlDelay, 0.0);
  EXPECT_FALSE(r.netlist.elements[2].source.wave.pwlRepeat.has_value());
}

// A SIN frequency of 0 or left out is 1 / the .tran stop time, wherever the
// .tran line is; the other defaults (TD, THETA, PHASE 0) stay to the source.
TEST(NetlistParser, SinFrequencyZeroIsOnePeriodOverTheRun) {
  // A stop time of 100u gives 1 / 100u = 1e4, and one of 2m gives 500, with the delay, damping and
  // phase after the frequency untouched. A .tran line ahead of the source works as well as one
  // behind it, and a source inside a subcircuit gets the same default.
  const struct {
    const char* text;
    std::vector<double> args;
  } cases[] = {
      {"t\nV1 a 0 SIN(0 4 0)\n.tran 1u 100u\n", {0, 4, 1e4}},
      {"t\n.tran 1u 100u\nV1 a 0 SIN(0 4)\n", {0, 4, 1e4}},
      {"t\nI1 a 0 SIN(1 4 0 10u 2k 90)\n.tran 1u 2m uic\n", {1, 4, 500, 10e-6, 2e3, 90}},
      {"t\nV1 a 0 SIN(0 4 50)\n.tran 1u 100u\n", {0, 4, 50}},
      {"t\nV1 a 0 SIN(0 4 0)\n", {0, 4, 0}},  // no run length known: stays constant
      {"t\n.subckt s p\nV1 p 0 SIN(0 4)\n.ends\nX1 a s\n.tran 1u 100u\n", {0, 4, 1e4}},
  };
  for (const auto& c : cases) ExpectOneSourceWithArgs(c.text, c.args);
}

// The .ic node voltages give each capacitor without IC= its initial voltage,
// the difference of its nodes' values (0 V for a node not named), as a
// simulator does with uic; nodes of subcircuits by their flat names.
TEST(NetlistParser, IcLinesChargeTheCapacitorsWithoutIc) {
  const ParseResult r = ParseNetlist(
      "t\n.subckt hold p\nC1 p m 2u\n.ends\n"
      "C1 b c 1u\nC2 c 0 1u\nC3 c d 1u IC=0.5\nC4 d 0 1u\nX1 b hold\nL1 b 0 1m\n"
      ".ic v(b)=3 V(C)=1\n+ v(x1.m)=-2 v(c)=1.5\n.tran 1u 1m uic\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  // The later v(c)=1.5 replaces the earlier 1, so C1 gets 3 - 1.5 = 1.5 and C2 gets 1.5 - 0. C3
  // keeps its own IC. C4 stays empty, not 0, because no .ic entry names d and its other node is
  // ground. Inside X1, port p is node b, so the capacitor gets 3 - (-2) = 5. L1 gets nothing
  // although b is named: only capacitors are charged this way.
  const struct {
    const char* name;
    std::optional<double> ic;
    bool fromNodes;
  } expected[] = {{"C1", 1.5, true}, {"C2", 1.5, true}, {"C3", 0.5, false}, {"C4", std::nullopt, false},
                  {"C.X1.C1", 5, true}, {"L1", std::nullopt, false}};
  ASSERT_EQ(r.netlist.elements.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    const Element& e = r.netlist.elements[k];
    EXPECT_EQ(e.name, expected[k].name);
    EXPECT_EQ(e.ic, expected[k].ic) << e.name;
    EXPECT_EQ(e.icFromNodes, expected[k].fromNodes) << e.name;
  }
}

// A .title line names the circuit in place of the first line.
TEST(NetlistParser, TitleLineNamesTheCircuit) {
  // The command is recognised in any case, and the title loses the spaces before it and the
  // comment after the semicolon.
  const ParseResult r = ParseNetlist("* first line\n.TITLE  RC step ; 1 ms\nR1 a 0 1\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  EXPECT_EQ(r.netlist.title, "RC step");
}

TEST(NetlistParser, ControlBlocksAndWindowsLineEndsAreHandled) {
  const ParseResult r = ParseNetlist("t\r\nR1 a 0 1\r\n.control\r\nrun\r\n.endc\r\nR2 a 0 2\r\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  ASSERT_EQ(r.netlist.elements.size(), 2u);
  EXPECT_EQ(r.netlist.elements[1].line, 6);
}

TEST(NetlistParser, FaultsAreLocatedByLine) {
  const struct {
    const char* text;
    int line;
    const char* what;
  } cases[] = {
      {"t\n+ 1k\n", 2, "continuation line without a statement before it"},
      {"t\n,\n", 2, "no element or command on this line"},
      {"t\nR1 a 0\n", 2, "R1: missing value"},
      {"t\nR1 a 0 k1\n", 2, "R1: value 'k1' is not a number"},
      {"t\nR1 a 0 0\n", 2, "R1: a resistance of 0 is not allowed"},
      {"t\nC1 a 0 -1u\n", 2, "C1: the value must be positive"},
      {"t\nC1 a 0 1u ic 3\n", 2, "C1: expected '='"},
      {"t\nR1 a 0 1k 5\n", 2, "R1: unexpected '5'"},
      {"t\nE1 a 0 b 0 poly(1) 1 2\n", 2, "E1: only the linear form 'name n+ n- nc+ nc- gain' is supported, not 'poly'"},
      {"t\nG1 a 0 b\n", 2, "G1: missing second control node"},
      {"t\nR1 a 0 1\nH1 a 0 R1 5\n", 3, "H1: 'r1' is not a voltage source of this netlist"},
      {"t\nQ1 a b c m\n", 2, "Q1: element type 'Q' is not supported (R C L V I D K E F G H are)"},
      {"t\nV1 a 0 PULSE(0 5\n", 2, "V1: missing closing ')' of PULSE"},
      {"t\nV1 a 0 PULSE(0)\n", 2, "V1: PULSE takes 2 to 8 values"},
      {"t\nV1 a 0 PULSE(0 1 0 1n 1n 1m 2m 3 4)\n", 2, "V1: PULSE takes 2 to 8 values"},
      {"t\nV1 a 0 PWL(0 1 1m)\n", 2, "V1: PWL takes pairs of time and value"},
      {"t\nV1 a 0 PWL(1m 1 0 1)\n", 2, "V1: PWL times must not decrease"},
      {"t\nV1 a 0 PWL(0 0 1m 1) r=0.5m\n", 2,
       "V1: PWL r= must be one of its times before the last (the points from it on repeat)"},
      {"t\nV1 a 0 PWL(0 0 1m 1) r=1m\n", 2,
       "V1: PWL r= must be one of its times before the last (the points from it on repeat)"},
      {"t\nV1 a 0 PWL(0 0 1m 1) td=-1m\n", 2, "V1: PWL td= must not be negative"},
      {"t\nV1 a 0 PWL(0 0 1m 1) td 1m\n", 2, "V1: expected '='"},
      {"t\n.options reltol=1e-6 temp=hot\n", 2, ".options temp: temperature 'hot' is not a number"},
      {"t\nC1 a 0 1u\n.ic v(b)=1\n", 3, ".ic: no element connects to node 'b'"},
      {"t\nC1 a 0 1u\n.ic v(gnd)=1\n", 3, ".ic: the ground (node 0) is always at 0 V"},
      {"t\nL1 a 0 1m\n.ic i(L1)=1m\n", 3, ".ic: only node voltages V(node)=value are supported, not 'i'"},
      {"t\nC1 a b 1u\n.ic v(a,b)=1\n", 3, ".ic: V(a) names one node, not 'b' as well"},
      {"t\nC1 a 0 1u\n.ic v(a) 1\n", 3, ".ic: expected '='"},
      {"t\nV1 a 0 EXP(0)\n", 2, "V1: EXP takes 2 to 6 values"},
      {"t\nV1 a 0 EXP(0 1 0 1m 2m 1m 3m)\n", 2, "V1: EXP takes 2 to 6 values"},
      {"t\nV1 a 0 EXP(0 1 0 1m\n", 2, "V1: missing closing ')' of EXP"},
      {"t\nV1 a 0 EXP(0 1) SIN(0 1 1k)\n", 2, "V1: more than one time function"},
      {"t\nI1 a 0 dc 0 sffm(0 1 1k 5 100)\n", 2, "I1: time function sffm is not supported (PULSE, SIN, PWL and EXP are)"},
      {"t\nVIns2 a 0 1\n", 2, "VIns2: an instrument is a 0 V source ('VIns2 a b 0')"},
      {"t\nD1 a 0 dx\n", 2, "D1: no .model named 'dx'"},
      {"t\nD1 a 0 dx off\n", 2, "D1: 'off' is not supported (after the model name: an area factor, or area=value)"},
      {"t\nD1 a 0 dx area=0\n", 2, "D1: the area must be positive"},
      {"t\nD1 a 0 dx area 2\n", 2, "D1: expected '='"},
      {"t\n.model q1 NPN(BF=100)\n", 2, ".model q1: only diode models (D) are supported"},
      {"t\nR1 a 0 1\nr1 b 0 1\n", 3, "r1: name already used on line 2"},
      {"t\nR1 a 0 1\nK1 R1 L2 0.5\n", 3, "K1: 'r1' is not an inductor of this netlist"},
      {"t\nK1 L1 L2 1.5\n", 2, "K1: the coupling factor must lie in (0, 1]"},
      {"t\nF1 a 0 R1 2\nR1 a 0 1\n", 2, "F1: 'r1' is not a voltage source of this netlist"},
      {"t\n.tran 0 1m\n", 2, ".tran: the step must be positive"},
      {"t\n.tran 1u\n", 2, ".tran: missing stop time"},
      {"t\n.tran 1u 1m\n.tran 1u 2m\n", 3, ".tran: second .tran (first on line 2)"},
      {"t\n.ac dec 10 1 1k\n", 2, ".ac: command not supported (.tran, .model, .param, .ic, .title, .include, .subckt/.ends and .end are)"},
      {"t\n.control\nrun\n", 3, ".control block without .endc"},
      {"t\n*@ Ins1 timebase=3\n", 2, "settings for Ins1, but there is no instrument VIns1"},
      {"t\nVIns1 a b 0\n*@ Ins1 timebase=27\n", 3,
       "settings of Ins1: timebase=27 is out of range (timebase 0..26, range 0..17, divide 0 or 1)"},
      {"t\nVIns1 a b 0\n*@ Ins1 colour=3\n", 3, "settings of Ins1: unknown setting 'colour'"},
      {"t\nVIns1 a b 0\n*@ Ins1 range 3\n", 3, "settings of Ins1: expected KEY=VALUE at 'range'"},
      {"t\nVIns1 a b 0\n*@ Ins1 range=x\n", 3,
       "settings of Ins1: range=x is neither a position 0..17 nor a setting of the current-range dial"
       " (workbench help scales)"},
      {"t\nVIns1 a b 0\n*@ Ins1 timebase=3ms\n", 3,
       "settings of Ins1: timebase=3ms is neither a position 0..26 nor a setting of the time-base dial"
       " (workbench help scales)"},
      {"t\nVIns1 a b 0\n*@ Ins1 divide=yes\n", 3, "settings of Ins1: divide=yes is not 0 or 1"},
      {"t\nVIns1 a b 0\n*@ Ins1 range=50pA divide=0\n", 3,
       "settings of Ins1: range=50pA is a divided range, which divide=0 contradicts"},
      {"t\nVIns1 a b 0\n*@ Ins1 divide=1 range=10mA\n", 3,
       "settings of Ins1: range=10mA is an undivided range, which divide=1 contradicts"},
      {"t\nVIns1 a b 0\n*@ Ins1 range=1\n*@ ins1 divide=1\n", 4, "second settings line for ins1"},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseNetlist(c.text);
    // Has to end the test on failure, since the next two checks read errors[0]. Later errors of
    // the same text are not compared.
    ASSERT_FALSE(r.errors.empty()) << c.text;
    EXPECT_EQ(r.errors[0].line, c.line) << c.text;
    EXPECT_EQ(r.errors[0].what, c.what) << c.text;
  }
}

// A netlist whose errors stop the reading before its end is not blamed for
// what only the unread part would have: the instrument that settings name.
TEST(NetlistParser, ReadingCutShortByErrorsFindsNothingMissing) {
  std::string text = "t\n*@ Ins1 timebase=3\n";
  // One unsupported element per line, each good for one error, uses up the limit before the reader
  // gets to VIns1.
  for (size_t i = 0; i < kMaxNetlistErrors; ++i) text += "Q1 a b c\n";
  text += "R1 a b 1\nVIns1 b 0 0\n";
  const ParseResult r = ParseNetlist(text);
  // The extra entry is the closing note that reading stopped.
  ASSERT_EQ(r.errors.size(), kMaxNetlistErrors + 1);
  EXPECT_EQ(r.errors.front().line, 3);
  EXPECT_EQ(r.errors.back().what, "too many errors: the rest of the file is not read");
}

// A range written as a value fixes the divide button too, because one dial position stands for
// different currents with it on or off: 10mA is position 5 undivided, 50pA position 4 divided. A
// bare position says nothing about the button. Values are matched in any case, and a /div ending
// is accepted.
TEST(NetlistParser, SettingsLineTakesPositionsOrTheValuesTheDialsShow) {
  const struct {
    const char* line;
    // Empty means that the line does not set the dial, which differs from position 0, the Off of
    // the time base.
    std::optional<int> timebase, range;
    std::optional<bool> divide;
  } cases[] = {
      {"*@ Ins1 timebase=12 range=5 divide=1", 12, 5, true},
      {"*@ Ins1 timebase=1ms range=10mA", 12, 5, false},
      {"*@ Ins1 timebase=OFF range=500uA/div", 0, 8, false},
      {"*@ Ins1 timebase=100us", 15, {}, {}},
      {"*@ Ins1 range=50pA", {}, 4, true},
      {"*@ Ins1 range=50pA divide=1", {}, 4, true},
      {"*@ Ins1 range=7", {}, 7, {}},  // a position leaves the button as it is
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseNetlist(std::string("t\nVIns1 a b 0\n") + c.line + "\n");
    ASSERT_TRUE(r.errors.empty()) << c.line << ": " << r.errors[0].what;
    ASSERT_EQ(r.netlist.settings.size(), 1u) << c.line;
    const InstrumentSettings& s = r.netlist.settings[0];
    EXPECT_EQ(s.timebase, c.timebase) << c.line;
    EXPECT_EQ(s.range, c.range) << c.line;
    EXPECT_EQ(s.divide, c.divide) << c.line;
  }
}

}  // namespace
}  // namespace wb
