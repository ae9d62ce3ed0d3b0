// One triangular factor by rows and the sweep that solves with it in place:
// y[r] := (y[r] - sum of row r's terms) · scale[r]. The rows are kept in the
// order the sweep visits them: by level, a row's level being one more than
// the highest of the rows its terms read, so that the rows of one level,
// independent of each other, follow each other and their chains of
// dependent operations overlap. Each row's terms keep their order, so the
// results do not depend on the schedule. A factor of nearly one row a level
// (each row depending on the one before) is swept in plain order instead,
// taking the row before's value from a register instead of memory.
#pragma once

#include <vector>

namespace numlib {

class TriangularSweep {
 public:
  // Row r's terms are column[e], value[e] for e in [start[r], start[r + 1]),
  // each column before r (rising) or after it (falling); scale is null (1)
  // or holds one factor a row.
  void From(int n, bool falling, const std::vector<int>& start, const std::vector<int>& column,
            const std::vector<double>& value, const std::vector<double>* scale);
  void Run(double* y) const;
  // Levels of the rows' dependencies.
  int Levels() const { return levels_; }

 private:
  int n_ = 0;
  bool falling_ = false;
  bool plain_ = true;       // rows in plain order
  int levels_ = 0;
  std::vector<int> row_;    // the row at each place of the schedule (empty when plain)
  std::vector<int> start_;  // per place, its first term; n + 1 entries
  std::vector<int> column_;
  std::vector<double> value_;
  std::vector<double> scale_;  // per place (empty: 1)
};

}  // namespace numlib
