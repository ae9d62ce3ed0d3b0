// The circuit checks before a run: each fault named by its components and
// nodes; sound circuits (every example) pass without a word.
#include "workbench/checks/circuit_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

CircuitFindings Check(const std::string& body, const std::string& tran = ".tran 1u 1m uic\n") {
  const ParseResult p = ParseNetlist("title\n" + body + tran);
  // A body that fails to parse would make the findings meaningless. The message may index
  // errors[0] because it is evaluated only when the list is not empty.
  EXPECT_TRUE(p.errors.empty()) << p.errors[0].what;
  // Only VIns1 is passed as an instrument, so each body must use that name for its instrument.
  return CheckCircuit(p.netlist, {"VIns1"});
}

// Joins findings as "line: text", one per line. No findings give an empty string, so a test can
// search for a line number and its message together, or compare with "" to demand silence.
std::string All(const std::vector<NetlistError>& found) {
  std::string out;
  for (const NetlistError& e : found) out += std::to_string(e.line) + ": " + e.what + "\n";
  return out;
}

// Each case expects an error, a warning or neither, matched as part of the text. Where an expected
// text has a line number, it also fixes which element is blamed.
TEST(CircuitChecks, NameTheCulprits) {
  struct Case {
    const char* name;
    std::string body;
    const char* error;    // expected in the errors ("" for none)
    const char* warning;  // expected in the warnings ("" for none)
  };
  const Case cases[] = {
      {"sources in parallel", "V1 a 0 1\nV2 a 0 2\nR1 a b 1k\nVIns1 b 0 0\n",
       "3: V1 and V2 are in parallel between nodes a and 0: a loop of voltage sources", ""},
      {"source loop through the instrument", "V1 a 0 1\nVIns1 a 0 0\nR1 a 0 1k\n",
       "V1 and VIns1 (instrument, a 0 V source) are in parallel", ""},
      {"three sources around a loop", "V1 a 0 1\nV2 a b 1\nV3 b 0 1\nR1 a c 1k\nVIns1 c 0 0\n",
       "4: V1, V2 and V3 form a loop through nodes 0, a and b", ""},
      {"open pin in the measured circuit", "V1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\nC1 b d 1u\n",
       "5: node d: only C1 connects to it, an open pin in the circuit of VIns1", ""},
      {"instrument with an open end", "V1 a 0 1\nR1 a 0 1k\nVIns1 a b 0\n", "node b: only VIns1", ""},
      {"capacitor-only node", "V1 a 0 1\nC1 a b 1u\nC2 b 0 1u\nR1 a c 1k\nVIns1 c 0 0\n", "",
       "node b: no DC path to node 0, only through C1 and C2"},
      {"current source cut set", "I1 0 a 1m\nI2 a 0 2m\nI3 a b 1m\nV1 b 0 1\nR1 b c 1k\nVIns1 c 0 0\n", "",
       "node a: connected to the rest only through the current sources I1, I2 and I3"},
      {"source and inductor loop", "V1 a 0 1\nL1 a b 1m\nVIns1 b 0 0\n", "",
       "V1 and L1 form a loop through nodes 0, a and b: a loop of voltage sources and inductors"},
      {"source and capacitor loop", "V1 a 0 1\nR1 a 0 1k\nC1 a b 1u\nVIns1 b 0 0\n", "",
       "a loop of voltage sources and capacitors"},
      {"instrument in no closed loop", "V1 a 0 1\nR1 a b 1k\nR2 b 0 1k\nVIns1 b c 0\nR3 c d 1k\nR4 d c 1k\n", "",
       "VIns1 is in no closed loop: no other path joins nodes b and c"},
      {"a floating part", "V1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\nR5 x y 1k\nR6 y x 1k\n", "",
       "nodes x and y: not connected to node 0"},
      {"parallel inductors and capacitors are fine", "V1 a 0 1\nR1 a b 1k\nL1 b c 1m\nL2 b c 2m\nC1 c 0 1u\n"
                                                     "C2 c 0 1u\nVIns1 c 0 0\n", "", ""},
  };
  for (const Case& c : cases) {
    const CircuitFindings f = Check(c.body);
    if (*c.error) {
      EXPECT_NE(All(f.errors).find(c.error), std::string::npos) << c.name << "\n" << All(f.errors);
    } else {
      // A case without an expected error must have none at all, so a circuit that should only be
      // warned about cannot be refused unnoticed.
      EXPECT_TRUE(f.errors.empty()) << c.name << "\n" << All(f.errors);
    }
    // Three outcomes: an expected warning must appear, a case expecting nothing must be silent,
    // and a case expecting only an error leaves its warnings unchecked, since a faulty circuit may
    // draw more of them.
    if (*c.warning) {
      EXPECT_NE(All(f.warnings).find(c.warning), std::string::npos) << c.name << "\n" << All(f.warnings);
    } else if (!*c.error) {
      EXPECT_TRUE(f.warnings.empty()) << c.name << "\n" << All(f.warnings);
    }
  }
}

// Without uic a simulator starts from the DC solution; the run starts from
// rest, which differs only when a source is not 0 at time 0 and the circuit
// stores energy.
TEST(CircuitChecks, StartFromRestWhereASimulatorWouldNot) {
  // Only the end of the message, without the source names, so one text serves all cases; the names
  // are checked after the loop.
  const char* const kWarning = "not 0 at time 0: the run starts from rest";
  // The sine cases turn on the value at time 0: a phase of 90 degrees gives 0 + 1*sin(90°) = 1 and
  // warns, while 180 gives 0. In floating point sin(pi) is about 1e-16, which must still count as
  // 0. With DC 0 before PULSE(5 ...), the DC value decides, not the pulse's 5.
  const struct {
    const char* name;
    const char* body;
    const char* tran;
    bool warned;
  } cases[] = {
      {"DC source and capacitor", "V1 a 0 DC 5\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m\n", true},
      {"pulse from 1 and inductor", "V1 a 0 PULSE(1 0 1m)\nR1 a b 1k\nL1 b c 1m\nVIns1 c 0 0\n",
       ".tran 1u 1m 0 1u\n", true},
      {"current source", "I1 0 a 1m\nR1 a 0 1k\nC1 a b 1u\nVIns1 b 0 0\n", ".tran 1u 1m\n", true},
      {"uic says it is meant", "V1 a 0 DC 5\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m 0 1u UIC\n",
       false},
      {"source from 0", "V1 a 0 PULSE(0 5 0 1n 1n 1 2)\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m\n",
       false},
      {"sine with a phase", "V1 a 0 SIN(0 1 1k 0 0 90)\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m\n", true},
      {"sine from 0", "V1 a 0 SIN(0 1 1k 0 0 180)\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m\n", false},
      {"DC 0 before the pulse", "V1 a 0 DC 0 PULSE(5 0 1m)\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n",
       ".tran 1u 1m\n", false},
      {"nothing stores energy", "V1 a 0 5\nR1 a b 1k\nVIns1 b 0 0\n", ".tran 1u 1m\n", false},
  };
  for (const auto& c : cases) {
    const CircuitFindings f = Check(c.body, c.tran);
    // Checks both directions, a missing warning and an unwanted one, and ignores other warnings.
    EXPECT_EQ(All(f.warnings).find(kWarning) != std::string::npos, c.warned) << c.name << "\n" << All(f.warnings);
  }
  const CircuitFindings two = Check("V1 a 0 1\nI1 0 a 1m\nR1 a b 1k\nC1 b c 1u\nVIns1 c 0 0\n", ".tran 1u 1m\n");
  EXPECT_NE(All(two.warnings).find("7: V1 and I1 are not 0 at time 0"), std::string::npos) << All(two.warnings);
  // IC= is what a simulator without uic leaves out.
  const char* const kCharged = "V1 a 0 PULSE(0 1 1m)\nR1 a b 1k\nC1 b c 1u ic=2\nL1 c d 1m IC=1m\nVIns1 d 0 0\n";
  // The pulse starts from 0, so the warning expected here comes from the initial values alone. One
  // is written ic= and the other IC=, and both must be found.
  EXPECT_NE(All(Check(kCharged, ".tran 1u 1m\n").warnings)
                .find("7: C1 and L1 start from IC=, as with '.tran ... uic', while a simulator without uic ignores IC="),
            std::string::npos);
  // With uic a simulator uses the initial values too, so nothing is left to warn about.
  EXPECT_EQ(All(Check(kCharged, ".tran 1u 1m uic\n").warnings), "");
  // So are the .ic node voltages, said once for the .ic lines.
  const char* const kNodes = "V1 a 0 PULSE(0 1 1m)\nR1 a b 1k\nVIns1 b c 0\nC1 c 0 1u\n.ic v(c)=2\n";
  const std::string nodes = All(Check(kNodes, ".tran 1u 1m\n").warnings);
  EXPECT_NE(nodes.find("6: .ic gives the capacitors without IC= their initial voltages"), std::string::npos) << nodes;
  // C1 has no IC= of its own, so the message for elements with IC= must not come as well.
  EXPECT_EQ(nodes.find("IC=, as with"), std::string::npos) << nodes;
  EXPECT_EQ(All(Check(kNodes, ".tran 1u 1m uic\n").warnings), "");
}

// A simulator leaves out the steps before the start time; the run does not.
TEST(CircuitChecks, AStartTimeIsNamedAsUnused) {
  const char* const kBody = "V1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\n";
  // The start time is the third value of .tran: 9m is reported as 0.009 s. A 0 written there only
  // to reach the fourth value is no start time and stays silent.
  const struct {
    const char* tran;
    const char* warning;  // "" for none
  } cases[] = {
      {".tran 1u 10m 9m\n", "5: .tran start time 0.009 s: not used"},
      {".tran 1u 10m 0.5m 1u uic\n", ".tran start time 0.0005 s: not used"},
      {".tran 1u 10m 0 1u uic\n", ""},
      {".tran 1u 10m uic\n", ""},
  };
  for (const auto& c : cases) {
    const std::string found = All(Check(kBody, c.tran).warnings);
    if (*c.warning)
      EXPECT_NE(found.find(c.warning), std::string::npos) << c.tran << found;
    else
      EXPECT_EQ(found, "") << c.tran;
  }
}

// The diodes follow neither .temp nor the TEMP and TNOM options: said where
// it changes a result.
TEST(CircuitChecks, ATemperatureIsNamedAsUnusedForDiodes) {
  // A warning needs both a diode and a temperature other than 27, so .temp 27 and a circuit of
  // resistors stay silent. Option names are reported in lower case and without the spaces around
  // "=". In the last case the 27 in .options counts over the 80 of .temp.
  const struct {
    const char* body;
    const char* warning;  // "" for none
  } cases[] = {
      {".temp 100\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n",
       "2: .temp 100: not used; the diodes are simulated at 27 °C"},
      {".TEMP -40\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n", ".temp -40: not used"},
      {".temp 27\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n", ""},
      {".temp 100\nV1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\n", ""},
      {".options reltol=1e-6 TEMP=80 noacct\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n",
       "2: .options temp=80: not used; the diodes are simulated at 27 °C"},
      {".option tnom = 50\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n",
       "2: .options tnom=50: not used; the diodes' model parameters are taken as measured at 27 °C"},
      {".temp 80\n.options temp=27 tnom=27\nV1 a 0 1\nD1 a b dm\nVIns1 b 0 0\n.model dm D(IS=1e-14)\n", ""},
  };
  for (const auto& c : cases) {
    const std::string found = All(Check(c.body).warnings);
    if (*c.warning)
      EXPECT_NE(found.find(c.warning), std::string::npos) << c.body << found;
    else
      EXPECT_EQ(found, "") << c.body;
  }
}

TEST(CircuitChecks, EveryExamplePasses) {
  for (const auto& entry : std::filesystem::directory_iterator(WB_EXAMPLES_DIR)) {
    // Skipped by name before it is parsed; other file types in the directory are passed over too.
    if (entry.path().extension() != ".cir" || entry.path().stem() == "missing_ground") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // An example brings its own title and .tran line, so it is parsed directly and not through
    // Check.
    const ParseResult p = ParseNetlist(text.str());
    if (!p.errors.empty()) continue;  // examples of refused netlists
    // Examples name their instruments freely, so the names are collected from the parsed elements
    // instead of assuming VIns1.
    std::vector<std::string> instruments;
    for (const Element& e : p.netlist.elements)
      if (IsInstrument(e)) instruments.push_back(e.name);
    const CircuitFindings f = CheckCircuit(p.netlist, instruments);
    EXPECT_TRUE(f.errors.empty() && f.warnings.empty()) << entry.path() << "\n" << All(f.errors) << All(f.warnings);
  }
}

}  // namespace
}  // namespace wb
