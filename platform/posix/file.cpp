// Files on POSIX: mkstemp for unique names, fchownat for owners.
#include "plat/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plat {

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

}  // namespace plat
