#include "workbench/cli/error_keeping_buffer.h"

#include <cerrno>

namespace wb {

// Every character goes on at once: this buffer holds none of its own.
ErrorKeepingBuffer::int_type ErrorKeepingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ErrorKeepingBuffer::xsputn(const char* text, std::streamsize n) {
  errno = 0;
  const std::streamsize written = to_->sputn(text, n);
  if (written != n) Note();
  return written;
}

int ErrorKeepingBuffer::sync() {
  errno = 0;
  if (to_->pubsync() == 0) return 0;
  Note();
  return -1;
}

void ErrorKeepingBuffer::Note() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

}  // namespace wb
