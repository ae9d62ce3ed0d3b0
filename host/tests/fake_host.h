// A stand-in for the host's main window in tests: records every message sent
// to it and lends a text buffer for 1029, larger than asked and filled with a
// sentinel, so that a write past the agreed 5000 code units shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/window.h"

namespace testing_host {

struct Sent {
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
  std::u16string text;  // for 1028: the buffer's text up to its terminator
};

inline constexpr char16_t kSentinel = 0xAAAA;
inline constexpr std::size_t kLentUnits = 6000;

class FakeHost {
 public:
  FakeHost() : buffer_(kLentUnits, kSentinel) {
    hwnd_ = plat::CreateWindow([this](uint32_t msg, uintptr_t wparam, intptr_t lparam) -> intptr_t {
      Sent s{msg, wparam, lparam, {}};
      if (msg == 1028 && wparam != 0) s.text = std::u16string(reinterpret_cast<const char16_t*>(wparam));
      sent.push_back(s);
      if (msg == 1029) return lendBuffer ? reinterpret_cast<intptr_t>(buffer_.data()) : 0;
      return 0;
    });
  }
  ~FakeHost() { plat::DestroyWindow(hwnd_); }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  plat::Hwnd hwnd() const { return hwnd_; }
  const std::u16string& buffer() const { return buffer_; }
  const char16_t* bufferAddress() const { return buffer_.data(); }

  std::vector<Sent> sent;
  bool lendBuffer = true;

 private:
  std::u16string buffer_;
  plat::Hwnd hwnd_ = 0;
};

}  // namespace testing_host
