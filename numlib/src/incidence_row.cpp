#include "numlib/src/incidence_row.h"

#include <bit>

namespace numlib {
namespace {

// Entries a block; a block whose entries are all ±0 is passed over. The
// bits are gathered in four independent chains.
constexpr int64_t kBlock = 32;
constexpr uint64_t kMagnitudeBits = ~(uint64_t{1} << 63);

bool AllZero(const double* x) {
  uint64_t bits[4] = {0, 0, 0, 0};
  for (int64_t j = 0; j < kBlock; j += 4)
    for (int64_t m = 0; m < 4; ++m) bits[m] |= std::bit_cast<uint64_t>(x[j + m]);
  return ((bits[0] | bits[1] | bits[2] | bits[3]) & kMagnitudeBits) == 0;
}

}  // namespace

RowEnds FindRowEnds(const double* row, int64_t columns, int& from, int& to) {
  from = -1;
  to = -1;
  int64_t c = 0;
  while (c < columns) {
    if (c + kBlock <= columns && AllZero(row + c)) {
      c += kBlock;
      continue;
    }
    const int64_t end = c + kBlock <= columns ? c + kBlock : columns;
    for (; c < end; ++c) {
      const double x = row[c];
      if (x == -1.0 && from < 0) {
        from = static_cast<int>(c);
      } else if (x == 1.0 && to < 0) {
        to = static_cast<int>(c);
      } else if (x != 0.0) {
        return RowEnds::kMalformed;
      }
    }
  }
  return from >= 0 && to >= 0 ? RowEnds::kFound : RowEnds::kMissing;
}

}  // namespace numlib
