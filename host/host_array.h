// Dynamic arrays in the host's format.
//
// A variable of array type holds a single pointer to element 0, or nullptr for
// an empty array. The 16 bytes before element 0 are a header:
//   bytes -16 .. -13  reserved
//   bytes -12 ..  -9  reference count, signed 32-bit (negative: not counted)
//   bytes  -8 ..  -1  element count, signed 64-bit
// Elements follow each other without padding beyond the element size.
//
// Every element read goes through Count()/Find()/At(), which check the index
// against the element count stored in the header. A module only resizes or
// frees the arrays it allocated itself (ResizeHostArray/FreeHostArray use this
// module's allocator): the host owns its tables, the engine its run arrays.
//
// Header-only and free of platform headers, so that every module of the
// process (the library, the workbench, the component and numerical libraries)
// can lay out and read arrays the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace host {

// Thrown inside the library when an index lies outside 0 .. count - 1 or a
// size computation overflows; every exported function catches it.
class RangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Size in bytes of the header in front of element 0.
inline constexpr std::size_t kHostArrayHeaderBytes = 16;
// Offset of the element count relative to element 0.
inline constexpr std::ptrdiff_t kHostArrayCountOffset = -8;
// Offset of the reference count relative to element 0.
inline constexpr std::ptrdiff_t kHostArrayRefCountOffset = -12;

}  // namespace host

// One variable of a host dynamic array: exactly one pointer, 8 bytes.
template <class T>
struct THostArray {
  T* Data;  // element 0, or nullptr for an empty array

  // Number of elements; 0 for nil and for a (corrupt) negative count.
  int64_t Count() const {
    const int64_t n = StoredCount();
    return n < 0 ? 0 : n;
  }
  bool Empty() const { return Count() == 0; }
  // Highest valid index, -1 for an empty array.
  int64_t High() const { return Count() - 1; }
  // A negative count holds no index either, so the stored one serves
  // unclamped (the check on the path of every checked access).
  bool InRange(int64_t i) const { return i >= 0 && i < StoredCount(); }

  // Element i, or nullptr when i is outside 0 .. Count() - 1.
  T* Find(int64_t i) const { return InRange(i) ? Data + i : nullptr; }

  // Element i; throws host::RangeError when i is outside 0 .. Count() - 1.
  T& At(int64_t i) const {
    if (!InRange(i)) throw host::RangeError("host array index out of range");
    return Data[i];
  }

 private:
  // The count in the array's header; 0 for nil.
  int64_t StoredCount() const {
    if (Data == nullptr) return 0;
    int64_t n = 0;
    std::memcpy(&n, reinterpret_cast<const unsigned char*>(Data) + host::kHostArrayCountOffset,
                sizeof n);
    return n;
  }
};

static_assert(sizeof(THostArray<double>) == 8, "a host array variable is one pointer");
static_assert(std::is_standard_layout_v<THostArray<double>>);
static_assert(std::is_trivially_copyable_v<THostArray<double>>);

namespace host {

// Element i of the array held by the variable at `var` (the way the host
// passes its tables). A nil variable address or a bad index throws RangeError.
template <class T>
T& AtVar(const THostArray<T>* var, int64_t i) {
  if (var == nullptr) throw RangeError("nil array variable");
  return var->At(i);
}

// Count of the array held by the variable at `var`; 0 for a nil address.
template <class T>
int64_t CountVar(const THostArray<T>* var) {
  return var == nullptr ? 0 : var->Count();
}

// Resizes an array that this module allocated (or a nil one) to n elements.
// Elements kept keep their contents; new elements are zero-filled. n == 0
// frees the array and leaves it nil. The reference count is written as -1
// (not counted). Throws RangeError when n is negative or the size overflows,
// std::bad_alloc when memory runs out; the array is unchanged then.
template <class T>
void ResizeHostArray(THostArray<T>& a, int64_t n) {
  static_assert(std::is_trivially_copyable_v<T>, "host arrays hold plain records");
  if (n < 0) throw RangeError("negative array length");
  const int64_t old = a.Count();
  if (n == 0) {
    if (a.Data != nullptr) std::free(reinterpret_cast<unsigned char*>(a.Data) - kHostArrayHeaderBytes);
    a.Data = nullptr;
    return;
  }
  constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 2;
  if (static_cast<uint64_t>(n) > (kMaxBytes - kHostArrayHeaderBytes) / sizeof(T))
    throw RangeError("array length overflows");
  const std::size_t bytes = kHostArrayHeaderBytes + static_cast<std::size_t>(n) * sizeof(T);
  auto* block = static_cast<unsigned char*>(std::calloc(1, bytes));
  if (block == nullptr) throw std::bad_alloc();
  const int32_t ref = -1;
  std::memcpy(block + kHostArrayHeaderBytes + kHostArrayRefCountOffset, &ref, sizeof ref);
  std::memcpy(block + kHostArrayHeaderBytes + kHostArrayCountOffset, &n, sizeof n);
  T* data = reinterpret_cast<T*>(block + kHostArrayHeaderBytes);
  if (a.Data != nullptr) {
    const int64_t keep = old < n ? old : n;
    if (keep > 0) std::memcpy(static_cast<void*>(data), a.Data, static_cast<std::size_t>(keep) * sizeof(T));
    std::free(reinterpret_cast<unsigned char*>(a.Data) - kHostArrayHeaderBytes);
  }
  a.Data = data;
}

// Grows an array that this module allocated (or a nil one) to n elements,
// n >= its count, the way ResizeHostArray does (kept elements keep their
// contents, new ones are zero), but with room for later growth: `reserved`
// is the number of elements the array's block holds, kept by the caller (0
// for a nil array, and for one resized by ResizeHostArray since). While n
// fits, only the count changes; otherwise the block is replaced by one with
// room for about half as many elements again, so that growing an array one
// piece at a time costs time in proportion to its final size. Throws as
// ResizeHostArray does; the array and `reserved` are unchanged then.
template <class T>
void GrowHostArray(THostArray<T>& a, int64_t n, int64_t& reserved) {
  static_assert(std::is_trivially_copyable_v<T>, "host arrays hold plain records");
  const int64_t old = a.Count();
  if (n < old) throw RangeError("an array only grows here");
  if (n == old) return;
  if (a.Data != nullptr && n <= reserved) {
    std::memset(static_cast<void*>(a.Data + old), 0, static_cast<std::size_t>(n - old) * sizeof(T));
    std::memcpy(reinterpret_cast<unsigned char*>(a.Data) + kHostArrayCountOffset, &n, sizeof n);
    return;
  }
  constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 2;
  constexpr int64_t kMaxElements = static_cast<int64_t>((kMaxBytes - kHostArrayHeaderBytes) / sizeof(T));
  if (n > kMaxElements) throw RangeError("array length overflows");
  const int64_t room = n > kMaxElements - n / 2 ? kMaxElements : n + n / 2;
  const std::size_t bytes = kHostArrayHeaderBytes + static_cast<std::size_t>(room) * sizeof(T);
  auto* block = static_cast<unsigned char*>(std::calloc(1, bytes));
  if (block == nullptr) throw std::bad_alloc();
  const int32_t ref = -1;
  std::memcpy(block + kHostArrayHeaderBytes + kHostArrayRefCountOffset, &ref, sizeof ref);
  std::memcpy(block + kHostArrayHeaderBytes + kHostArrayCountOffset, &n, sizeof n);
  T* data = reinterpret_cast<T*>(block + kHostArrayHeaderBytes);
  if (a.Data != nullptr) {
    if (old > 0) std::memcpy(static_cast<void*>(data), a.Data, static_cast<std::size_t>(old) * sizeof(T));
    std::free(reinterpret_cast<unsigned char*>(a.Data) - kHostArrayHeaderBytes);
  }
  a.Data = data;
  reserved = room;
}

// Frees an array that this module allocated and leaves it nil.
template <class T>
void FreeHostArray(THostArray<T>& a) {
  ResizeHostArray(a, 0);
}

}  // namespace host
