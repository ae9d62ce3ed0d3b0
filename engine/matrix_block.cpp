/*
 * Builds a matrix as host rows that point into one calloc block, and releases it as a whole.
 * Sizing first frees what was there and bounds the byte count, then sizes the row variable and
 * writes a header in front of each row's entries. The rows own nothing, so only the block goes to
 * std::free.
 */
#include "engine/matrix_block.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace engine {

void FreeBlockMatrix(BlockMatrix& m) {
  host::FreeHostArray(m.rows);
  std::free(m.block);
  m.block = nullptr;
}

void SizeBlockMatrix(BlockMatrix& m, int64_t rows, int64_t cols) {
  FreeBlockMatrix(m);
  if (rows < 0 || cols < 0) throw host::RangeError("negative matrix size");
  constexpr int64_t kMaxBytes = std::numeric_limits<int64_t>::max() / 4;
  constexpr int64_t kHeader = static_cast<int64_t>(host::kHostArrayHeaderBytes);
  // Dividing the limit keeps the product in stride from overflowing before it can be tested.
  if (cols > (kMaxBytes - kHeader) / static_cast<int64_t>(sizeof(double)))
    throw host::RangeError("matrix row too long");
  const int64_t stride = kHeader + cols * static_cast<int64_t>(sizeof(double));
  if (cols > 0 && rows > kMaxBytes / stride) throw host::RangeError("matrix too large");
  host::ResizeHostArray(m.rows, rows);
  if (rows == 0 || cols == 0) return;  // no row holds an entry: every row nil
  // A large zero-filled block comes from the system as untouched zero pages.
  auto* block = static_cast<unsigned char*>(
      std::calloc(static_cast<std::size_t>(rows), static_cast<std::size_t>(stride)));
  if (block == nullptr) {
    host::FreeHostArray(m.rows);
    throw std::bad_alloc();
  }
  m.block = block;
  const int32_t ref = -1;  // not counted
  for (int64_t r = 0; r < rows; ++r) {
    // With 3 columns and the 16-byte header the stride is 16 + 24 = 40, so row 2 starts at byte 80
    // and its entries at byte 96.
    unsigned char* element0 = block + static_cast<std::size_t>(r * stride) + host::kHostArrayHeaderBytes;
    std::memcpy(element0 + host::kHostArrayRefCountOffset, &ref, sizeof ref);
    std::memcpy(element0 + host::kHostArrayCountOffset, &cols, sizeof cols);
    m.rows.Data[r].Data = reinterpret_cast<double*>(element0);
  }
}

}  // namespace engine
