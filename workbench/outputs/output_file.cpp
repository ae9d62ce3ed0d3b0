#include "workbench/outputs/output_file.h"

#include <cerrno>
#include <cstring>

#include "plat/file.h"

namespace wb {

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::Fail(int error) {
  if (error_.empty()) error_ = error != 0 ? std::strerror(error) : "the write failed";
}

bool OutputFile::Open(const std::string& path) {
  error_.clear();
  errno = 0;
  file_ = plat::OpenForRewriting(path);
  if (file_ == nullptr) {
    Fail(errno);
    return false;
  }
  // Large blocks: a long run writes a row per display step.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  return true;
}

void OutputFile::Write(std::string_view text) {
  if (file_ == nullptr || !error_.empty() || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

bool OutputFile::Close() {
  if (file_ == nullptr) return error_.empty();
  errno = 0;
  if (std::fflush(file_) != 0) Fail(errno);
  errno = 0;
  if (std::fclose(file_) != 0) Fail(errno);
  file_ = nullptr;
  return error_.empty();
}

bool WriteWholeFile(const std::string& path, std::string_view text, std::string& error) {
  OutputFile f;
  if (f.Open(path)) f.Write(text);
  const bool ok = f.Close() && f.Error().empty();
  error = f.Error();
  return ok;
}

}  // namespace wb
