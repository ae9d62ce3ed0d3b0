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

bool SampleLog::Close(std::string& error) {
  if (!file_.IsOpen()) return true;
  WritePending();
  const bool ok = file_.Close();
  error = file_.Error();
  return ok;
}

}  // namespace wb
