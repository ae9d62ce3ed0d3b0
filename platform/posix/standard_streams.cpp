// The standard streams on POSIX: the numbers 0, 1 and 2 held on /dev/null
// opened for the other direction, and SIGPIPE ignored.
#include "plat/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

void HoldStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the streams before it are open.
    // Opened for the other direction, its reads or writes fail with EBADF
    // as they did on the closed stream.
    const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (held != -1 && held != fd) close(held);
  }
  signal(SIGPIPE, SIG_IGN);
}

namespace {

// Whether the stream `fd` is the regular file `file` describes.
bool StreamIs(int fd, const struct stat& file) {
  struct stat stream {};
  return ::fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino;
}

bool RegularFile(const std::string& path, struct stat& file) {
  return ::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

}  // namespace

int StandardStreamOf(const std::string& path) {
  struct stat file {};
  if (!RegularFile(path, file)) return 0;
  int streams = 0;
  for (int fd : {STDOUT_FILENO, STDERR_FILENO})
    if (StreamIs(fd, file)) streams |= fd;
  return streams;
}

bool StandardInputReads(const std::string& path) {
  struct stat file {};
  return RegularFile(path, file) && StreamIs(STDIN_FILENO, file);
}

}  // namespace plat
