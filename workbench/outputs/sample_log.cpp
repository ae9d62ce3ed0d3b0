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
  char row[kSampleRowBytes];
  file_.Write(std::string_view(row, FormatSampleRow(s, row)));
}

bool SampleLog::Close(std::string& error) {
  if (!file_.IsOpen()) return true;
  const bool ok = file_.Close();
  error = file_.Error();
  return ok;
}

}  // namespace wb
