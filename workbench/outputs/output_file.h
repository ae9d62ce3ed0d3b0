// A file a run writes (samples, message area, picture, plot, netlist with
// its settings): every write is checked, and so are the flush and the
// close, so that a full disk or a lost device is an error with the system's
// reason instead of a short file reported as written.
//
// A regular file (or one yet to be made) is written as a new file beside it
// (plat::CreateReplacementFile), which takes its place only once it is
// complete: until then, and for good should a write fail or the file be
// dropped, the name keeps what it had. A device or pipe, a file with
// several names (each of them should see the new text) and a file whose
// owner this process cannot give a new file are written in place.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace wb {

class OutputFile {
 public:
  OutputFile() = default;
  // Drops an unfinished file without a report: the new file is removed and
  // the old one stays.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file from empty. False with Error() when it cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends; a failure is kept for Close() (later writes are dropped).
  void Write(std::string_view text);
  // Closes the file unfinished, without a report: the new file is removed
  // and the old one stays (a file written in place keeps what was written).
  void Drop();
  // Writes what is buffered, closes and puts the file in its place; false
  // with Error() when any write, the flush, the close or the replacing
  // failed (the old file then stays as it was).
  bool Close();
  // The system's reason of the first failure, e.g. "No space left on device".
  const std::string& Error() const { return error_; }

  // Where a file is written: `at`, which then takes the place of `real`
  // (the same path: written in place).
  struct Target {
    std::string real;
    std::string at;
  };

 private:
  void Fail(int error);

  std::FILE* file_ = nullptr;
  Target target_;
  std::string error_;
};

// Whether the user may write the existing file `path`: it has a write
// permission at all (a read-only file is refused even where the system would
// let the user write it anyway, as it does for an administrator) and it opens
// for writing (on Windows a file another program holds open without letting
// others write it does not). False with `reason`: "is read-only" or "may not
// be written: Permission denied".
bool MayWriteFile(const std::string& path, std::string& reason);

// Writes `text` as the whole file; false with `error` (the system's reason).
bool WriteWholeFile(const std::string& path, std::string_view text, std::string& error);

// Writes the file `path` through `write`, which writes a whole file at the
// path it is given (a new file beside `path`, with its extension) and says
// whether it did; false with `error` (the system's reason, or what `write`
// put there) when it did not or the file could not take its place.
bool WriteFileThrough(const std::string& path,
                      const std::function<bool(const std::string& at, std::string& error)>& write, std::string& error);

}  // namespace wb
