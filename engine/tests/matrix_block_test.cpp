// The run's matrices with their rows in one block: to every reader each row
// is an ordinary host array of its own.
#include <gtest/gtest.h>

#include <set>

#include "engine/matrix_block.h"

namespace {

using engine::BlockMatrix;

TEST(BlockMatrix, RowsAreSeparateZeroHostArraysOfTheirLength) {
  struct Case {
    int64_t rows, cols;
  };
  for (const Case c : {Case{1, 1}, Case{3, 5}, Case{7, 1}, Case{1000, 513}, Case{4, 0}, Case{0, 9}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
    BlockMatrix m;
    engine::SizeBlockMatrix(m, c.rows, c.cols);
    ASSERT_EQ(m.rows.Count(), c.rows);
    std::set<const double*> starts;
    for (int64_t r = 0; r < c.rows; ++r) {
      const TI& row = m.rows.At(r);
      ASSERT_EQ(row.Count(), c.cols);
      if (c.cols == 0) {
        EXPECT_EQ(row.Data, nullptr) << "an empty row is nil";
        continue;
      }
      starts.insert(row.Data);
      for (int64_t k = 0; k < c.cols; ++k) ASSERT_EQ(row.Data[k], 0.0);
    }
    // Writing every entry of one row leaves its neighbours and their headers alone.
    if (c.cols > 0 && c.rows >= 3) {
      for (int64_t k = 0; k < c.cols; ++k) m.rows.At(1).At(k) = 1.0;
      for (int64_t r : {0, 2}) {
        EXPECT_EQ(m.rows.At(r).Count(), c.cols);
        for (int64_t k = 0; k < c.cols; ++k) ASSERT_EQ(m.rows.At(r).At(k), 0.0);
      }
    }
    EXPECT_EQ(starts.size(), c.cols == 0 ? 0u : static_cast<std::size_t>(c.rows));
    // Sizing again starts from zeros; freeing leaves the matrix empty.
    engine::SizeBlockMatrix(m, c.rows, c.cols);
    if (c.cols > 0 && c.rows >= 3) {
      EXPECT_EQ(m.rows.At(1).At(0), 0.0);
    }
    engine::FreeBlockMatrix(m);
    EXPECT_EQ(m.rows.Data, nullptr);
    EXPECT_EQ(m.block, nullptr);
  }
}

TEST(BlockMatrix, ImpossibleSizesAreRefusedAndLeaveItEmpty) {
  BlockMatrix m;
  EXPECT_THROW(engine::SizeBlockMatrix(m, 2, -1), host::RangeError);
  EXPECT_THROW(engine::SizeBlockMatrix(m, -1, 2), host::RangeError);
  EXPECT_THROW(engine::SizeBlockMatrix(m, 1ll << 40, 1ll << 20), host::RangeError);
  EXPECT_EQ(m.rows.Data, nullptr);
  EXPECT_EQ(m.block, nullptr);
}

}  // namespace
