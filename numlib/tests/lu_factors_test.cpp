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

}  // namespace
}  // namespace numlib
