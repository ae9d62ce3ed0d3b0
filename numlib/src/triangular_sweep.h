// One triangular factor by rows and the sweep that solves with it in place:
// y[r] := y[r] · scale[r] - sum of row r's terms, each term's factor taken
// times its row's scale (so that a row's value reaches the next row that
// reads it through one multiplication and one subtraction). The rows are
// kept in the order the sweep visits them: by level, a row's level being
// one more than the highest of the rows its terms read, so that the rows of
// one level, independent of each other, follow each other and their chains
// of dependent operations overlap. Each row's terms keep their order, so the
// results do not depend on the schedule. A factor of nearly one row a level
// (each row depending on the one before) is swept in plain order instead,
// taking the row before's value from a register instead of memory: each row
// is then one record read in a stream (the term of the row before, its
// scale, its first other term) followed by its other terms, and every term is
// subtracted without a test of its unknown. The schedule skips the terms of
// zero unknowns; on finite factors both give the same results but for the
// sign of a zero (subtracting a zero changes a sum that is -0 alone).
#pragma once

#include <vector>

namespace numlib {

// A row of a sweep in plain order: its first term but the one of the row
// before in the record itself (most rows of a chain have one such at most),
// the rest after.
struct PlainSweepRow {
  double before = 0.0;  // the factor of the row swept just before (0: no such term)
  double scale = 1.0;   // 1 when the factor has no scale
  double first = 0.0;   // the factor of the first other term (0: none)
  int firstColumn = 0;  // its unknown (the row's own when none)
  int more = 0;         // how many other terms follow
};

// Rows of one shape following each other in a sweep in plain order.
struct PlainSweepRun {
  enum Shape : int { kNoOther, kOneOther, kMore };
  Shape shape;
  int rows;
};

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
  bool scaled_ = false;     // whether the rows have a scale
  int levels_ = 0;
  // Scheduled: the row at each place, each place's first term (n + 1
  // entries) and its scale (empty: 1). Plain: per step of the sweep, the
  // row's record, and the runs of rows of one shape. The terms (in plain order all but those of the row
  // before) row after row in the order of the sweep.
  std::vector<int> row_;
  std::vector<int> start_;
  std::vector<double> scale_;
  std::vector<PlainSweepRow> plainRows_;
  std::vector<PlainSweepRun> plainRuns_;
  std::vector<int> column_;
  std::vector<double> value_;
};

}  // namespace numlib
