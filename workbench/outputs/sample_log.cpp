#include "workbench/outputs/sample_log.h"

namespace wb {
bool SampleLog::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (!file_.Open(path)) {
    error = file_.Error();
    return false;
  }
  file_.Write(kSamplesHeader);
  return true;
}

void SampleLog::Restart() {
  stats_ = RunningStats();
  last_ = Sample();
  // The rows kept are the last run's: none of them goes to the new file.
  pendingCount_ = 0;
  if (path_.empty()) return;
  // What the last run wrote is flushed and the file closed before it is
  // truncated: no write of the old run can land after the new header.
  file_.Close();
  reopenError_.clear();
  if (!file_.Open(path_)) {
    reopenError_ = file_.Error();
    return;
  }
  file_.Write(kSamplesHeader);
}

void SampleLog::Add(const Sample& s) {
  stats_.Add(s.current);
  last_ = s;
  if (!file_.IsOpen()) return;
  pending_[pendingCount_++] = s;
  if (pendingCount_ == pending_.size()) WritePending();
}

void SampleLog::WritePending() {
  for (std::size_t i = 0; i < pendingCount_; ++i) {
    char row[kSampleRowBytes];
    file_.Write(std::string_view(row, FormatSampleRow(pending_[i], row)));
  }
  pendingCount_ = 0;
}

void SampleLog::Drop() {
  pendingCount_ = 0;
  reopenError_.clear();
  file_.Drop();
}

bool SampleLog::Close(std::string& error) {
  if (!reopenError_.empty()) {
    error = reopenError_;
    return false;
  }
  if (!file_.IsOpen()) return true;
  WritePending();
  const bool ok = file_.Close();
  error = file_.Error();
  return ok;
}

}  // namespace wb
