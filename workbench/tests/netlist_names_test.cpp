#include "workbench/outputs/netlist_names.h"

#include <gtest/gtest.h>

#include "workbench/netlist/netlist_parser.h"
#include "workbench/placing/placement_plan.h"

namespace wb {
namespace {

// R1, C1 and C2 share a library, whose numbers are unique: R1 and C2 keep
// theirs and C1 is placed as C3. A library's text about C3 must read C1,
// and one about C2 stay C2.
TEST(NetlistNames, PlacedDesignatorsReadAsTheNetlistsNames) {
  const ParseResult parsed = ParseNetlist(
      "t\nV1 in 0 1\nR1 in a 1k\nC1 a 0 1u\nC2 a b 1u\nVIns1 b 0 0\nD1 a 0 dm\n.model dm D\n.tran 1u 1m\n");
  ASSERT_TRUE(parsed.errors.empty());
  const PlanResult planned = PlanPlacement(parsed.netlist, {});
  ASSERT_TRUE(planned.errors.empty());
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C3: capacitor voltage;C2: other;", "C1: capacitor voltage;C2: other;"},
      {"R1 D1 Ins1 V1", "R1 D1 Ins1 V1"},  // placed under their own names
      {"C33 XC3 C3x C3_ (C3)", "C33 XC3 C3x C3_ (C1)"},  // whole words only
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithNetlistNames(c.in, planned.plan), c.out) << c.in;
    const std::u16string in16(c.in, c.in + std::char_traits<char>::length(c.in));
    const std::u16string out16(c.out, c.out + std::char_traits<char>::length(c.out));
    EXPECT_EQ(WithNetlistNames(in16, planned.plan), out16) << c.in;
  }
}

}  // namespace
}  // namespace wb
