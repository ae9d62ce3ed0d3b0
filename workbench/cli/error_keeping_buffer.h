// A stream buffer in front of another that keeps the system's reason for
// the first write that failed: the program tells it once all is written,
// when errno has long told of other calls.
#pragma once

#include <streambuf>

namespace wb {

class ErrorKeepingBuffer : public std::streambuf {
 public:
  explicit ErrorKeepingBuffer(std::streambuf* to) : to_(to) {}

  // The errno of the first write or flush that failed; 0 while none has.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  void Note();

  std::streambuf* to_;
  int error_ = 0;
};

}  // namespace wb
