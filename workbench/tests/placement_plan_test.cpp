/*
 * Turns small netlist texts into placement plans and checks the parts, their parameter texts, the
 * chosen instruments and the reported errors and warnings. Each test goes through the parser first
 * and hands its result to the planner, so a parser change can fail these tests too. Parts are
 * looked up by position, so adding or moving a netlist line can shift the indexes the checks use.
 */
#include "workbench/placing/placement_plan.h"

#include <gtest/gtest.h>

#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

// The message reads the first error only when the check fails, so an empty list is never indexed.
// A failed parse marks the test as failed, yet planning still goes on.
PlanResult Plan(const char* text, const std::vector<std::string>& instruments = {}) {
  const ParseResult p = ParseNetlist(text);
  EXPECT_TRUE(p.errors.empty()) << p.errors[0].what;
  return PlanPlacement(p.netlist, instruments);
}

TEST(PlacementPlan, PartsTextsNumbersAndGround) {
  const PlanResult r = Plan(
      "t\n"
      "V1 in 0 PULSE(0 4 0 1u 1u 1 2)\n"
      "R1 in a 1k\n"
      "VIns1 a b 0\n"
      "C1 b 0 1u IC=0.5\n"
      "L1 b c 1m\n"
      "L2 c 0 4m ic=1m\n"
      "K1 L1 L2 0.5\n"
      "D1 c 0 dm 2\n"
      "F1 c 0 VIns1 3\n"
      ".model dm D(IS=1e-14 RS=10 BV=5 IBV=1m)\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  const auto& parts = r.plan.parts;
  // Nine elements, less the two inductors folded into K1, plus the added ground. Stopping here on
  // a mismatch protects the indexing below.
  ASSERT_EQ(parts.size(), 8u);  // V1 R1 VIns1 C1 K1(L1 L2) D1 F1 ground
  EXPECT_EQ(parts[0].paramText, "PULSE(0 4 0 1e-06 1e-06 1 2)");
  EXPECT_EQ(parts[1].paramText, "1000");
  EXPECT_EQ(parts[1].Designator(), "R1");
  EXPECT_TRUE(parts[2].instrument);
  EXPECT_EQ(parts[2].Designator(), "Ins1");
  EXPECT_EQ(r.plan.instruments, std::vector<int>{2});
  EXPECT_EQ(parts[3].paramText, "1e-06 IC=0.5");
  // R1 and C1 share the passive library's code: C1 moves to a free number.
  EXPECT_EQ(parts[3].Designator(), "C2");
  EXPECT_EQ(parts[4].type, "K");
  // L1's nodes (b c) come first, then L2's (c 0).
  EXPECT_EQ(parts[4].pinNodes, (std::vector<std::string>{"b", "c", "c", "0"}));
  // Only L2 gives an initial current, so there is an IC2 and no IC1.
  EXPECT_EQ(parts[4].paramText, "L1=0.001 L2=0.004 K=0.5 IC2=0.001");
  // The area scales IS and RS, not the breakdown current IBV.
  EXPECT_EQ(parts[5].paramText, "is=2e-14 rs=5 bv=5 ibv=0.001");
  // The controlling source is given by its designator, not as the netlist's VIns1.
  EXPECT_EQ(parts[6].dependency, "Ins1");
  EXPECT_EQ(parts[7].type, "Gnd");
  EXPECT_EQ(parts[7].pinNodes, (std::vector<std::string>{"0"}));
  ASSERT_EQ(r.plan.links.size(), parts.size());
  EXPECT_EQ(r.plan.links[4].size(), 4u);
}

// The texts the sources library reads: EXP as written, a SIN frequency of 0
// as one period over the run, a PWL with its delay and repeat.
TEST(PlacementPlan, TimeFunctionTexts) {
  const PlanResult r = Plan(
      "t\nV1 a 0 EXP(0 5 1u 2u)\nVIns1 a b 0\nI1 b 0 SIN(0 4m 0)\nI2 b 0 PWL(0 0 1u 1m) r=0 td=2u\n.tran 1u 200u\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].what;
  // The two values left out come from the .tran step of 1u: the second delay is 1u + 1u = 2e-06,
  // the second time constant 1e-06.
  EXPECT_EQ(r.plan.parts.at(0).paramText, "EXP(0 5 1e-06 2e-06 2e-06 1e-06)");
  // The run lasts 200u, so one period over it is 1 / 200e-6 = 5000.
  EXPECT_EQ(r.plan.parts.at(2).paramText, "SIN(0 0.004 5000)");
  EXPECT_EQ(r.plan.parts.at(3).paramText, "PWL(0 0 1e-06 0.001) TD=2e-06 R=0");
}

TEST(PlacementPlan, Faults) {
  EXPECT_EQ(Plan("t\nR1 a 0 1\n").errors.at(0).what,
            "the netlist has no instrument: add a 0 V source named VIns1 in series with the branch to "
            "measure ('VIns1 a b 0')");
  EXPECT_EQ(Plan("t\n.subckt m p q\nVIns1 p q 0\n.ends\nR1 a 0 1\nX1 a 0 m\n").errors.at(0).what,
            "the netlist has no instrument: V.X1.VIns1 comes from a subcircuit, and an instrument must be on the "
            "netlist's top level; move its 0 V source ('VIns1 a b 0') out of the .subckt");
  EXPECT_EQ(Plan("t\nVIns1 a 0 0\nR1 a 0 1\n", {"Ins2"}).errors.at(0).what,
            "the netlist has no instrument Ins2 (it has Ins1)");
  // Named once, at the model's line, however many diodes use it.
  const PlanResult junction = Plan("t\nVIns1 a 0 0\nD1 a 0 dm\nD2 a 0 dm\n.model dm D(CJO=1p)\n");
  ASSERT_EQ(junction.errors.size(), 1u);
  EXPECT_EQ(junction.errors[0].line, 5);
  EXPECT_EQ(junction.errors[0].what, ".model dm: parameter 'cjo' is not supported (IS N RS BV IBV are)");
  EXPECT_EQ(Plan("t\nVIns1 a 0 0\nL1 a 0 1\nL2 a 0 1\nL3 a 0 1\nK1 L1 L2 1\nK2 L2 L3 1\n").errors.at(0).what,
            "K2: l2 is already coupled by K1 (one coupling per inductor is supported)");
  // Node b joins VIns1 and R1, so only a and c are reported as having one connection.
  const PlanResult floating = Plan("t\nVIns1 a b 0\nR1 b c 1\n");
  EXPECT_TRUE(floating.errors.empty());
  EXPECT_EQ(floating.plan.warnings,
            (std::vector<std::string>{"no element touches node 0: the circuit has no ground",
                                      "node a has only one connection", "node c has only one connection"}));
}

// The instruments to open: by designator or netlist name, a list, or all.
TEST(PlacementPlan, ChoosesTheInstrumentsToOpen) {
  const char* text = "t\nV1 a 0 1\nVIns1 a b 0\nR1 b 0 1\nVIns2 a c 0\nR2 c 0 1\nVIns7 a d 0\nR3 d 0 1\n";
  // Gives either the prefixed errors alone or the netlist names of the chosen parts, found through
  // the plan's indexes into its parts.
  auto opened = [&](const std::vector<std::string>& names) {
    const PlanResult r = Plan(text, names);
    std::vector<std::string> out;
    for (const NetlistError& e : r.errors) out.push_back("error: " + e.what);
    if (!out.empty()) return out;  // the plan is unusable
    for (int i : r.plan.instruments) out.push_back(r.plan.parts[static_cast<size_t>(i)].source);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(opened({}), V{"VIns1"});
  EXPECT_EQ(opened({"all"}), (V{"VIns1", "VIns2", "VIns7"}));
  EXPECT_EQ(opened({"VIns2"}), V{"VIns2"});
  // Case doesn't matter in a name, and the result follows the netlist's order, not the request's.
  EXPECT_EQ(opened({"ins7", "Ins1"}), (V{"VIns1", "VIns7"}));
  // Both spellings lead to the same part, so this is a duplicate.
  EXPECT_EQ(opened({"Ins2", "VIns2"}), V{"error: the instrument Ins2 is named twice"});
  EXPECT_EQ(opened({"Ins3"}), V{"error: the netlist has no instrument Ins3 (it has Ins1, Ins2, Ins7)"});
  EXPECT_EQ(opened({"all", "Ins1"}), V{"error: --instrument all opens every instrument and takes no other names"});
}

}  // namespace
}  // namespace wb
