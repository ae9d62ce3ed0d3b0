// The fundamental loop matrix, directly and through CycMat's host arrays.
#include <gtest/gtest.h>

#include <vector>

#include "host/records.h"
#include "numlib/src/loop_matrix.h"
#include "numlib/src/numlib_api.h"

namespace numlib {
namespace {

// Every loop is a Kirchhoff voltage equation: Σ B(k,c)·(V(from k) - V(to k))
// vanishes for any vertex voltages, i.e. B^T·A = 0 column by column; and
// each chord is in its own loop only.
void ExpectValidLoops(const std::vector<BranchEnds>& g, int vertices, const std::vector<std::vector<int>>& b) {
  ASSERT_EQ(b.size(), g.size());
  const std::size_t loops = g.size() + 1 - static_cast<std::size_t>(vertices);
  for (std::size_t c = 0; c < loops; ++c) {
    std::vector<int> sum(static_cast<std::size_t>(vertices), 0);
    int chords = 0;
    for (std::size_t k = 0; k < g.size(); ++k) {
      ASSERT_EQ(b[k].size(), loops);
      sum[static_cast<std::size_t>(g[k].from)] += b[k][c];
      sum[static_cast<std::size_t>(g[k].to)] -= b[k][c];
    }
    for (int s : sum) EXPECT_EQ(s, 0) << "loop " << c;
    for (std::size_t k = 0; k < g.size(); ++k) {
      bool onlyHere = b[k][c] == 1;
      for (std::size_t d = 0; d < loops && onlyHere; ++d) onlyHere = d == c || b[k][d] == 0;
      chords += onlyHere ? 1 : 0;
    }
    EXPECT_GE(chords, 1) << "loop " << c << " has no chord of its own";
  }
}

TEST(FundamentalLoops, SmallGraphs) {
  struct Case {
    std::vector<BranchEnds> g;
    int vertices;
  };
  const std::vector<Case> cases = {
      {{{1, 0}, {1, 0}}, 2},                                 // two parallel branches
      {{{1, 0}, {1, 2}, {2, 0}}, 3},                         // triangle, mixed orientation
      {{{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}, {3, 0}}, 4}, // bridge: three meshes
      {{{1, 0}, {2, 1}}, 3},                                 // a tree: no loop
  };
  for (const Case& c : cases) {
    const auto b = FundamentalLoops(c.g, c.vertices);
    ASSERT_TRUE(b.has_value());
    ExpectValidLoops(c.g, c.vertices, *b);
  }
}

// The entries list each non-zero of the dense matrix once, loop by loop; on
// a ladder (every loop a resistor and its two shunts) there are three per
// loop, however long the ladder, where the dense matrix has branches x loops.
TEST(FundamentalLoops, EntriesAreTheNonZerosOfTheMatrixAndStayLinear) {
  const std::vector<std::pair<std::vector<BranchEnds>, int>> graphs = {
      {{{1, 0}, {1, 2}, {2, 0}, {2, 0}}, 3},
      {{{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}, {3, 0}}, 4},
      {{{1, 0}, {2, 1}}, 3},
  };
  for (const auto& [g, vertices] : graphs) {
    const auto dense = FundamentalLoops(g, vertices);
    const auto sparse = FundamentalLoopEntries(g, vertices);
    ASSERT_TRUE(dense && sparse);
    std::vector<std::vector<int>> rebuilt(g.size(), std::vector<int>(sparse->loops, 0));
    int lastLoop = 0;
    for (const LoopEntry& e : sparse->entries) {
      EXPECT_GE(e.loop, lastLoop);
      lastLoop = e.loop;
      EXPECT_NE(e.sign, 0);
      EXPECT_EQ(rebuilt[static_cast<std::size_t>(e.branch)][static_cast<std::size_t>(e.loop)], 0)
          << "entry listed twice";
      rebuilt[static_cast<std::size_t>(e.branch)][static_cast<std::size_t>(e.loop)] = e.sign;
    }
    EXPECT_EQ(rebuilt, *dense);
  }
  // Ladder: source 1-0, then per section a resistor k-(k+1) and a shunt (k+1)-0.
  const int sections = 20000;
  std::vector<BranchEnds> ladder = {{1, 0}};
  for (int k = 1; k <= sections; ++k) {
    ladder.push_back({k, k + 1});
    ladder.push_back({k + 1, 0});
  }
  const auto sparse = FundamentalLoopEntries(ladder, sections + 2);
  ASSERT_TRUE(sparse.has_value());
  EXPECT_EQ(sparse->loops, static_cast<std::size_t>(sections));
  EXPECT_EQ(sparse->entries.size(), 3u * sections);
}

TEST(FundamentalLoops, RefusesGraphsItCannotSpan) {
  EXPECT_FALSE(FundamentalLoops({{1, 0}, {1, 0}, {3, 2}}, 4).has_value());  // two separate parts
  EXPECT_FALSE(FundamentalLoops({{1, 0}, {5, 0}}, 3).has_value());          // vertex out of range
  EXPECT_FALSE(FundamentalLoops({}, 0).has_value());
  EXPECT_FALSE(FundamentalLoopEntries({{1, 0}, {1, 0}, {3, 2}}, 4).has_value());
}

// Host-format matrix of `rows` rows of `columns` entries.
struct HostMatrix {
  TA m{nullptr};
  HostMatrix(int rows, int columns) {
    host::ResizeHostArray(m, rows);
    for (int r = 0; r < rows; ++r) host::ResizeHostArray(m.At(r), columns);
  }
  ~HostMatrix() {
    for (int64_t r = 0; r < m.Count(); ++r) host::FreeHostArray(m.At(r));
    host::FreeHostArray(m);
  }
};

HostMatrix Incidence(const std::vector<BranchEnds>& g, int vertices) {
  HostMatrix a(static_cast<int>(g.size()), vertices);
  for (std::size_t k = 0; k < g.size(); ++k) {
    a.m.At(static_cast<int64_t>(k)).At(g[k].from) = -1.0;
    a.m.At(static_cast<int64_t>(k)).At(g[k].to) = 1.0;
  }
  return a;
}

TEST(CycMat, FillsTheMeshMatrixSizedByTheEngine) {
  // Source, two resistors and a capacitor: b = 3, l = 2, b - l + 1 = 2 meshes.
  const std::vector<BranchEnds> g = {{1, 0}, {1, 2}, {2, 0}, {2, 0}};
  HostMatrix a = Incidence(g, 3);
  HostMatrix c(4, 2);
  ASSERT_EQ(CycMatCall(&a.m, 3, 1, &c.m, 1), 0);
  std::vector<std::vector<int>> b(4, std::vector<int>(2));
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 2; ++j) b[k][j] = static_cast<int>(c.m.At(k).At(j));
  ExpectValidLoops(g, 3, b);
}

TEST(CycMat, FailsOnInconsistentInput) {
  const std::vector<BranchEnds> g = {{1, 0}, {1, 2}, {2, 0}};
  {
    HostMatrix a = Incidence(g, 3);
    HostMatrix c(3, 1);
    EXPECT_EQ(CycMatCall(&a.m, 3, 1, &c.m, 1), 1) << "branch count above the rows";
    EXPECT_EQ(CycMatCall(&a.m, 2, 1, &c.m, 1), 1) << "b - l does not match";
    EXPECT_EQ(CycMatCall(&a.m, 2, 2, &c.m, -1), 1) << "vertex count above the columns";
    EXPECT_EQ(CycMatCall(nullptr, 2, 1, &c.m, 0), 1);
    EXPECT_EQ(CycMatCall(&a.m, 2, 1, &c.m, 0), 0) << "the consistent call";
  }
  {
    HostMatrix a = Incidence(g, 3);
    a.m.At(1).At(0) = 1.0;  // a row with a third entry
    HostMatrix c(3, 1);
    EXPECT_EQ(CycMatCall(&a.m, 2, 1, &c.m, 0), 1);
  }
  {
    // Four vertices but the branches never reach vertex 3.
    HostMatrix a = Incidence({{1, 0}, {2, 1}, {2, 0}}, 4);
    HostMatrix c(3, 0);
    EXPECT_EQ(CycMatCall(&a.m, 2, 2, &c.m, -1), 1);
  }
}

}  // namespace
}  // namespace numlib
