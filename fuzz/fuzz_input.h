// Reading a fuzzer's input bytes as a stream of small decisions: numbers in
// a range, flags, and the rest as text. Reading past the end gives zeros, so
// every input, however short, describes one complete case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  uint32_t Dword() { return static_cast<uint32_t>(Word()) | (static_cast<uint32_t>(Word()) << 16); }
  bool Flag() { return (Byte() & 1) != 0; }

  // A number in lo .. hi (inclusive); lo when hi < lo.
  int64_t In(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>(Dword() % span);
  }

  double Double() {
    uint64_t bits = static_cast<uint64_t>(Dword()) | (static_cast<uint64_t>(Dword()) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  // Everything not read yet.
  std::string_view Rest() {
    std::string_view s(reinterpret_cast<const char*>(data_) + pos_, pos_ < size_ ? size_ - pos_ : 0);
    pos_ = size_;
    return s;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz
