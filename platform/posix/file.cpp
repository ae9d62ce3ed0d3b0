// Files on POSIX: mkstemp for unique names, chown for owners, a new file
// in place of one about to be rewritten.
#include "plat/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

}  // namespace plat
