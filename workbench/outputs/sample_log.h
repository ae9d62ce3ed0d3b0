// The samples of a run as they arrive: each is written to the samples file
// at once (so that a run of any length keeps no list of its samples, and an
// interrupted run leaves what it measured) and counted into the running
// figures of the summary.
#pragma once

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
  // [ui thread] One sample, in the order of the run.
  void Add(const Sample& s);
  // Closes the file; false with `error` when any write failed.
  bool Close(std::string& error);

  int64_t Count() const { return stats_.Count(); }
  // The last sample; zeros before the first.
  const Sample& Last() const { return last_; }
  CurrentStats Figures() const { return stats_.Figures(); }
  const std::string& Path() const { return path_; }

 private:
  OutputFile file_;
  std::string path_;
  RunningStats stats_;
  Sample last_;
};

}  // namespace wb
