// The right-hand side gathered from the branches named as the only ones
// with a source gives the solution of the whole one, and the naming serves
// one solution alone; a current formed from a branch's equation that
// overflows fails the solution.
#include "numlib/src/mna_system.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace numlib {
namespace {

// A source with a series resistance feeding a chain of resistors, each node
// held to ground by a Norton branch with a source of its own (a capacitor's
// companion equation), and a current source controlled by the first
// resistor's current.
struct Chain {
  std::vector<BranchEnds> ends;
  std::vector<BranchEquation> eqs;
  std::vector<int> withSource;
};

Chain MakeChain(int sections) {
  Chain c;
  auto add = [&](int from, int to, BranchEquation q) {
    if (q.source != 0.0) c.withSource.push_back(static_cast<int>(c.ends.size()));
    c.ends.push_back({from, to});
    c.eqs.push_back(q);
  };
  add(1, 0, {.value = 1.0, .source = 5.0, .form = BranchForm::kThevenin});
  const int first = static_cast<int>(c.ends.size());
  for (int s = 1; s <= sections; ++s) {
    add(s, s + 1, {.value = 1e-3 * s});
    add(s + 1, 0, {.value = 2e-3, .source = 1e-4 * (s % 3 - 1)});
  }
  add(0, sections + 1, {.value = 0.0, .source = 0.0, .coupling = 0.5, .controlBranch = first});
  return c;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::bit_cast<uint64_t>(a[k]) != std::bit_cast<uint64_t>(b[k])) return false;
  return true;
}

TEST(MnaSystem, SourcesNamedAloneGiveTheWholeSolutionForOneSolve) {
  for (const int sections : {1, 4, 60}) {
    Chain c = MakeChain(sections);
    const int vertices = sections + 2;
    const std::size_t nb = c.ends.size();
    std::vector<double> v0(nb), i0(nb), v1(nb), i1(nb), v2(nb), i2(nb);
    MnaSystem whole, named, listed;
    ASSERT_TRUE(whole.Solve(c.ends, vertices, c.eqs, v0, i0)) << sections;
    named.SourcesOnlyIn(c.withSource);
    ASSERT_TRUE(named.Solve(c.ends, vertices, c.eqs, v1, i1)) << sections;
    EXPECT_TRUE(SameBits(v0, v1) && SameBits(i0, i1)) << sections;
    // A list named twice serves from what was prepared for it.
    for (int n = 0; n < 2; ++n) {
      listed.SourcesOnlyIn(c.withSource, 1);
      ASSERT_TRUE(listed.Solve(c.ends, vertices, c.eqs, v2, i2)) << sections;
      EXPECT_TRUE(SameBits(v0, v2) && SameBits(i0, i2)) << sections;
    }

    // A source where the last naming had none: the next solution gathers
    // every branch again.
    c.eqs[1].source = 3e-3;
    ASSERT_TRUE(whole.Solve(c.ends, vertices, c.eqs, v0, i0)) << sections;
    ASSERT_TRUE(named.Solve(c.ends, vertices, c.eqs, v1, i1)) << sections;
    EXPECT_TRUE(SameBits(v0, v1) && SameBits(i0, i1)) << sections;
    // A new list under a new name, the matrix changed too.
    std::vector<int> more = c.withSource;  // the source first, then branch 1
    more.insert(more.begin() + 1, 1);
    c.eqs[0].value = 2.0;
    ASSERT_TRUE(whole.Solve(c.ends, vertices, c.eqs, v0, i0)) << sections;
    listed.SourcesOnlyIn(more, 2);
    ASSERT_TRUE(listed.Solve(c.ends, vertices, c.eqs, v2, i2)) << sections;
    EXPECT_TRUE(SameBits(v0, v2) && SameBits(i0, i2)) << sections;
  }
}

// A vertex held at 1e5 V by an ideal source, with a large conductance and
// two current sources of -0.9e308 A each to ground: every unknown of the
// solution is finite, while the conductance's current, 1.5e308 A plus its
// own source, overflows for the larger source.
TEST(MnaSystem, FormedCurrentThatOverflowsFailsTheSolution) {
  struct Case {
    double source;
    bool solves;
  };
  for (const Case& t : {Case{0.1e308, true}, Case{0.29e308, true}, Case{0.3e308, false}}) {
    const std::vector<BranchEnds> ends = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
    const std::vector<BranchEquation> eqs = {{.value = 0.0, .source = 1e5, .form = BranchForm::kThevenin},
                                             {.value = 1.5e303, .source = t.source},
                                             {.value = 0.0, .source = -0.9e308},
                                             {.value = 0.0, .source = -0.9e308}};
    std::vector<double> v(ends.size()), i(ends.size());
    MnaSystem mna;
    EXPECT_EQ(mna.Solve(ends, 2, eqs, v, i), t.solves) << t.source;
    if (t.solves) {
      EXPECT_NEAR(i[1] / (1.5e308 + t.source), 1.0, 1e-9) << t.source;
    }
    // The same matrix again, with the source named as the only ones.
    const std::vector<int> named = {0, 1, 2, 3};
    mna.SourcesOnlyIn(named);
    EXPECT_EQ(mna.Solve(ends, 2, eqs, v, i), t.solves) << t.source;
  }
}

}  // namespace
}  // namespace numlib
