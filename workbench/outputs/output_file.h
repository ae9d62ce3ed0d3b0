// A file a run writes (samples, message area, netlist with its settings):
// every write is checked, and so are the flush and the close, so that a
// full disk or a lost device is an error with the system's reason instead
// of a short file reported as written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace wb {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // closes without a report
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file. False with Error() when it cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends; a failure is kept for Close() (later writes are dropped).
  void Write(std::string_view text);
  // Writes what is buffered and closes; false with Error() when any write,
  // the flush or the close failed.
  bool Close();
  // The system's reason of the first failure, e.g. "No space left on device".
  const std::string& Error() const { return error_; }

 private:
  void Fail(int error);

  std::FILE* file_ = nullptr;
  std::string error_;
};

// Writes `text` as the whole file; false with `error` (the system's reason).
bool WriteWholeFile(const std::string& path, std::string_view text, std::string& error);

}  // namespace wb
