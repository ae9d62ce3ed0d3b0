/*
 * Writes files so that a name keeps its old contents until the new ones are complete. PlanTarget
 * settles where the bytes go and which path they finally take, and FinishTarget moves the one over
 * the other or removes it; equal paths mean writing in place, with nothing to move. OutputFile
 * holds that pair from Open to Close along with the first error, which stops later writes and
 * makes Close discard the new file. WriteFileThrough puts the same two steps around a caller's own
 * writer.
 */
#include "workbench/outputs/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "plat/file.h"
#include "plat/utf8_path.h"

namespace fs = std::filesystem;

namespace wb {
namespace {

// Where `path` is written (output_file.h); false with `error` when no new
// file can be made beside it.
bool PlanTarget(const std::string& path, OutputFile::Target& target, std::string& error) {
  // Equal paths are the in-place default, so the early returns of true below leave the file to be
  // written under its given name.
  target = {path, path};
  if (plat::IsDeviceName(path)) return true;
  const fs::path p = plat::PathFromUtf8(path);
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  const bool exists = fs::exists(st);
  if (exists) {
    if (!fs::is_regular_file(st) || fs::hard_link_count(p, ec) != 1 || ec) return true;
    const fs::path real = fs::canonical(p, ec);  // through symbolic links: the link stays
    if (ec) return true;
    target.real = plat::Utf8FromPath(real);
  } else if (fs::is_symlink(fs::symlink_status(p, ec))) {
    return true;  // a link to a file yet to be made: made through the link
  }
  const std::string temp = plat::CreateReplacementFile(target.real, error);
  if (temp.empty()) return false;
  // Without the old owner the new file must not take over, so it is removed and real goes back to
  // the given path, which at still holds: equal again, hence in place.
  if (exists && !plat::CopyFileOwner(target.real, temp)) {
    fs::remove(plat::PathFromUtf8(temp), ec);
    target.real = path;
    return true;
  }
  target.at = temp;
  return true;
}

// Puts the file written at `target.at` in its place when `done`, else
// removes it; false with `error` when it cannot take its place.
bool FinishTarget(const OutputFile::Target& target, bool done, std::string& error) {
  if (target.at == target.real) return done;
  std::string why;
  if (done && plat::MoveFileOver(target.at, target.real, why)) return true;
  std::error_code ec;
  fs::remove(plat::PathFromUtf8(target.at), ec);
  if (done) error = why;
  return false;
}

}  // namespace

OutputFile::~OutputFile() { Drop(); }

void OutputFile::Drop() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!target_.at.empty()) {
    std::string ignored;
    FinishTarget(target_, false, ignored);
  }
  target_ = {};
}

void OutputFile::Fail(int error) {
  // Keeps the first failure only; when errno was left at 0 a general text stands in, because an
  // empty error_ means success to Write and Close.
  if (error_.empty()) error_ = error != 0 ? std::strerror(error) : "the write failed";
}

bool OutputFile::Open(const std::string& path) {
  error_.clear();
  if (!PlanTarget(path, target_, error_)) {
    target_ = {};
    return false;
  }
  errno = 0;
  file_ = target_.at == target_.real ? plat::OpenForRewriting(target_.at) : plat::OpenFile(target_.at, "wb");
  if (file_ == nullptr) {
    Fail(errno);
    std::string ignored;
    FinishTarget(target_, false, ignored);
    target_ = {};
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
  // The stream is gone even when fclose fails, so file_ is cleared either way; the failure is
  // noted before FinishTarget chooses between replacing and removing.
  if (std::fclose(file_) != 0) Fail(errno);
  file_ = nullptr;
  std::string why;
  if (!FinishTarget(target_, error_.empty(), why) && error_.empty()) error_ = why;
  target_ = {};
  return error_.empty();
}

bool MayWriteFile(const std::string& path, std::string& reason) {
  std::error_code ec;
  const fs::perms p = fs::status(plat::PathFromUtf8(path), ec).permissions();
  if (ec) {
    reason = "cannot be examined: " + ec.message();
    return false;
  }
  if ((p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none) {
    reason = "is read-only";
    return false;
  }
  errno = 0;
  std::FILE* f = plat::OpenFile(path, "r+b");  // opened, not changed
  if (f == nullptr) {
    reason = std::string("may not be written: ") + (errno != 0 ? std::strerror(errno) : "open failed");
    return false;
  }
  std::fclose(f);
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view text, std::string& error) {
  OutputFile f;
  if (f.Open(path)) f.Write(text);
  const bool ok = f.Close() && f.Error().empty();
  error = f.Error();
  return ok;
}

bool WriteFileThrough(const std::string& path,
                      const std::function<bool(const std::string& at, std::string& error)>& write, std::string& error) {
  OutputFile::Target target;
  if (!PlanTarget(path, target, error)) return false;
  const bool written = write(target.at, error);
  // Runs after a failed write too, to remove the partial new file; the error text from write
  // survives, since FinishTarget sets one only when done is true.
  return FinishTarget(target, written, error) && written;
}

}  // namespace wb
