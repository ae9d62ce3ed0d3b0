// Matrices of the run (the incidence matrix TA and the mesh matrix TC) in
// the host's format, with their rows side by side in one zero-filled block.
//
// The host's format makes each row a dynamic array of its own (a 16-byte
// header, then the entries). Allocated one by one, every row costs memory
// pages of its own even where it holds nothing but zeros; in one block that
// the system hands out zero-filled, a row costs only the pages its header
// and its non-zero entries are written on, so a large, sparse matrix costs
// memory in proportion to its non-zero entries and rows rather than to its
// size. The rows are ordinary host arrays to every reader; they are never
// resized on their own (no module resizes the engine's arrays), and the
// matrix is freed as a whole.
#pragma once

#include <cstdint>

#include "host/records.h"

namespace engine {

// A matrix and the block that holds its rows.
struct BlockMatrix {
  TA rows{};              // the variable handed to the numerical library
  void* block = nullptr;  // the rows' storage (nullptr when there is none)
};

// [worker] Frees the matrix, then sizes it to `rows` rows of `cols` zeros.
// A row of 0 entries is nil, as any empty host array. Throws
// host::RangeError for a negative or impossible size and std::bad_alloc when
// memory runs out; the matrix is empty then.
void SizeBlockMatrix(BlockMatrix& m, int64_t rows, int64_t cols);

// [worker] Frees the matrix and its block and leaves it empty.
void FreeBlockMatrix(BlockMatrix& m);

}  // namespace engine
