// One row of the engine's dense incidence matrix read as the two vertices of
// its branch. A row of a large circuit is thousands of zeros around two
// entries, and every row is read when a run starts: the zeros are passed
// over a block at a time.
#pragma once

#include <cstdint>

namespace numlib {

enum class RowEnds { kFound, kMalformed, kMissing };

// The columns of the first -1 (from) and the first +1 (to) of the row's
// `columns` entries: kMalformed when another entry is neither 0 nor one of
// those two, kMissing when one of them is absent.
RowEnds FindRowEnds(const double* row, int64_t columns, int& from, int& to);

}  // namespace numlib
