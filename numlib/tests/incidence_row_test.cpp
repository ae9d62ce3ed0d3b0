// The ends of an incidence row wherever they lie against the blocks of zeros
// passed over, and the rows that are not a branch's.
#include "numlib/src/incidence_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace numlib {
namespace {

struct Case {
  int columns;
  std::vector<std::pair<int, double>> entries;  // the non-zero (or -0) entries
  RowEnds expected;
  int from, to;
};

TEST(IncidenceRow, EndsAndMalformedRows) {
  const Case cases[] = {
      {2, {{0, -1.0}, {1, 1.0}}, RowEnds::kFound, 0, 1},
      {37, {{36, -1.0}, {0, 1.0}}, RowEnds::kFound, 36, 0},
      {37, {{7, -1.0}, {8, 1.0}, {20, -0.0}}, RowEnds::kFound, 7, 8},
      {64, {{15, 1.0}, {16, -1.0}, {40, 0.0}}, RowEnds::kFound, 16, 15},
      {37, {{9, -1.0}}, RowEnds::kMissing, 9, -1},
      {37, {}, RowEnds::kMissing, -1, -1},
      {37, {{3, -1.0}, {4, 1.0}, {33, -1.0}}, RowEnds::kMalformed, 0, 0},
      {37, {{3, -1.0}, {4, 1.0}, {30, 2.0}}, RowEnds::kMalformed, 0, 0},
      {37, {{3, -1.0}, {4, 1.0}, {35, NAN}}, RowEnds::kMalformed, 0, 0},
      {37, {{3, -1.0}, {4, 1.0}, {21, 1e-300}}, RowEnds::kMalformed, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> row(static_cast<std::size_t>(c.columns), 0.0);
    for (const auto& [column, value] : c.entries) row[static_cast<std::size_t>(column)] = value;
    int from = 0, to = 0;
    const RowEnds found = FindRowEnds(row.data(), c.columns, from, to);
    EXPECT_EQ(found, c.expected) << c.columns << " " << c.entries.size();
    if (found == RowEnds::kMalformed) continue;
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
  }
}

}  // namespace
}  // namespace numlib
