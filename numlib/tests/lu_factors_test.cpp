// The copied factors solve as the factorisation they came from, on
// matrices whose factorisation pivots and forms supernodes.
#include "numlib/src/lu_factors.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace numlib {
namespace {

// A random sparse matrix with a strong diagonal in some columns and a zero
// one in others (the rows of voltage sources in a nodal system), plus dense
// coupled blocks so that the factorisation forms supernodes.
Eigen::SparseMatrix<double> RandomMatrix(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> index(0, n - 1);
  std::vector<Eigen::Triplet<double>> t;
  for (int k = 0; k < n; ++k) {
    if (k % 5 != 3) t.emplace_back(k, k, 4.0 + value(gen));
    t.emplace_back(k, (k + 1) % n, value(gen));
    t.emplace_back((k + 1) % n, k, value(gen));
    t.emplace_back(index(gen), index(gen), value(gen));
  }
  for (int a = 0; a + 4 < n; a += 17)
    for (int r = a; r < a + 4; ++r)
      for (int c = a; c < a + 4; ++c) t.emplace_back(r, c, value(gen));
  Eigen::SparseMatrix<double> m(n, n);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  return m;
}

TEST(LuFactors, SolveAsTheFactorisation) {
  for (const int n : {1, 2, 7, 60, 400}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const Eigen::SparseMatrix<double> m = RandomMatrix(n, seed * 31u + static_cast<unsigned>(n));
      SparseLu lu;
      lu.compute(m);
      ASSERT_EQ(lu.info(), Eigen::Success) << n << " " << seed;
      LuFactors f;
      f.From(lu);
      std::mt19937 gen(seed);
      std::uniform_real_distribution<double> value(-1.0, 1.0);
      Eigen::VectorXd b(n), x, work;
      for (int k = 0; k < n; ++k) b[k] = value(gen);
      f.Solve(b, x, work);
      const Eigen::VectorXd expected = lu.solve(b);
      ASSERT_EQ(x.size(), n);
      EXPECT_LE((x - expected).norm(), 1e-10 * (1.0 + expected.norm())) << n << " " << seed;
      EXPECT_LE((m * x - b).norm(), 1e-9 * (1.0 + b.norm())) << n << " " << seed;
    }
  }
}

// A chain of nodes (each tied to the next and to ground) with a voltage
// source's current as the last unknown: its row and column reach the first
// node, its diagonal is zero. The factors are then nearly one row a level,
// rows with no term but the row before's, with one more, and the source's
// row with many.
Eigen::SparseMatrix<double> ChainMatrix(int nodes) {
  std::vector<Eigen::Triplet<double>> t;
  for (int k = 0; k < nodes; ++k) {
    const double g = 1.0 + 0.01 * k;
    t.emplace_back(k, k, 2.0 * g + 1e-3);
    if (k + 1 < nodes) {
      t.emplace_back(k, k + 1, -g);
      t.emplace_back(k + 1, k, -g);
    }
  }
  t.emplace_back(0, nodes, 1.0);
  t.emplace_back(nodes, 0, 1.0);
  Eigen::SparseMatrix<double> m(nodes + 1, nodes + 1);
  m.setFromTriplets(t.begin(), t.end());
  m.makeCompressed();
  return m;
}

TEST(LuFactors, ChainSolvesAsTheFactorisation) {
  for (const int nodes : {1, 2, 5, 100, 1000}) {
    const Eigen::SparseMatrix<double> m = ChainMatrix(nodes);
    SparseLu lu;
    lu.setPivotThreshold(1e-3);
    lu.compute(m);
    ASSERT_EQ(lu.info(), Eigen::Success) << nodes;
    LuFactors f;
    f.From(lu);
    Eigen::VectorXd b = Eigen::VectorXd::Zero(nodes + 1), x, work;
    for (int k = 0; k <= nodes; k += 3) b[k] = 1.0 - 0.1 * (k % 7);
    f.Solve(b, x, work);
    const Eigen::VectorXd expected = lu.solve(b);
    EXPECT_LE((x - expected).norm(), 1e-12 * (1.0 + expected.norm())) << nodes;
    EXPECT_LE((m * x - b).norm(), 1e-10 * (1.0 + b.norm())) << nodes;
  }
}

}  // namespace
}  // namespace numlib
