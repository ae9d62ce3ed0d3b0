// Files on POSIX: mkstemp and O_EXCL for unique names, rename for replacing,
// chown for owners, a new file in place of one about to be rewritten.
#include "plat/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/replacement_name.h"

namespace plat {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, std::string& error) {
  std::string pattern = (folder.empty() ? std::string(".") : folder) + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return {};
  }
  ::close(fd);
  return std::string(name.data());
}

std::string CreateReplacementFile(const std::string& path, std::string& error) {
  // A file there already gives its bits at once: the new text is never
  // readable by more users than the old one was.
  struct stat old {};
  const bool keep = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  static std::atomic<unsigned> counter{0};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long n = static_cast<unsigned long long>(::getpid()) * 1000003u + counter.fetch_add(1) * 7919u +
                           static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count());
    std::string unique;
    for (int i = 0; i < 6; ++i, n /= 62) unique += kDigits[n % 62];
    const std::string temp = common::ReplacementName(path, "/", unique);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return {};
    }
    const bool moded = !keep || ::fchmod(fd, old.st_mode & 07777) == 0;
    const int why = errno;
    ::close(fd);
    if (!moded) {
      ::unlink(temp.c_str());
      error = std::strerror(why);
      return {};
    }
    return temp;
  }
  error = std::strerror(EEXIST);
  return {};
}

bool MoveFileOver(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool CopyFileOwner(const std::string& from, const std::string& to) {
  struct stat a {}, b {};
  if (::stat(from.c_str(), &a) != 0 || ::stat(to.c_str(), &b) != 0) return false;
  if (a.st_uid == b.st_uid && a.st_gid == b.st_gid) return true;
  return ::chown(to.c_str(), a.st_uid, a.st_gid) == 0;
}

std::FILE* OpenForRewriting(const std::string& path) {
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 && old.st_uid == ::geteuid() &&
      old.st_gid == ::getegid() && ::unlink(path.c_str()) == 0) {
    const mode_t mode = old.st_mode & 07777;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (::fchmod(fd, mode) == 0) {  // the process's umask cut the bits at creation
        if (std::FILE* f = ::fdopen(fd, "wb")) return f;
      }
      ::close(fd);
    }
  }
  return std::fopen(path.c_str(), "wb");
}

// Made absolute first: the canonical form of a relative name of which
// nothing exists stays relative ("out.png", where "./out.png" becomes
// "/folder/out.png").
bool SameFileName(const std::string& first, const std::string& second) {
  namespace fs = std::filesystem;
  std::error_code ec;
  return fs::weakly_canonical(fs::absolute(first, ec), ec) == fs::weakly_canonical(fs::absolute(second, ec), ec);
}

bool IsDeviceName(const std::string&) { return false; }

std::string FileNameFault(const std::string&) { return {}; }

}  // namespace plat
