// The samples of a run as they arrive: each is written to the samples file
// as the run goes (so that a run of any length keeps no list of its samples,
// and an interrupted run leaves what it measured) and counted into the
// running figures of the summary.
//
// A sample arrives while the worker waits for the window to take it, so its
// row is only kept then, and formatted and written by WritePending(), which
// the message loop calls while the worker computes the next step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "workbench/outputs/output_file.h"
#include "workbench/outputs/run_summary.h"

namespace wb {

class SampleLog {
 public:
  // Opens the samples file and writes its header; without a path (or before
  // Open) samples are only counted. False with `error` when it cannot be opened.
  bool Open(const std::string& path, std::string& error);
  // [ui thread] A new run is recorded instead: the rows kept of the last one
  // are dropped and the file is written again from its start, header first.
  // A file that cannot be opened again is reported by Close.
  void Restart();
  // [ui thread] One sample, in the order of the run: counted at once, its row
  // kept for WritePending (written at once when many are kept).
  void Add(const Sample& s);
  // [ui thread] Writes the rows kept since the last call.
  void WritePending();
  // Writes the rows kept and closes the file; false with `error` when any
  // write failed.
  bool Close(std::string& error);
  // Closes the file without writing it: the file keeps what it held before
  // the last Open or Restart.
  void Drop();

  int64_t Count() const { return stats_.Count(); }
  // The last sample; zeros before the first.
  const Sample& Last() const { return last_; }
  CurrentStats Figures() const { return stats_.Figures(); }
  const std::string& Path() const { return path_; }

 private:
  static constexpr std::size_t kPendingRows = 64;

  OutputFile file_;
  std::string path_;
  std::string reopenError_;  // why the file could not be opened again (Restart)
  RunningStats stats_;
  Sample last_;
  std::array<Sample, kPendingRows> pending_{};
  std::size_t pendingCount_ = 0;
};

}  // namespace wb
