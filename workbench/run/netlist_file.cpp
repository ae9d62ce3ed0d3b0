/*
 * Reads standard input or a named file through one block loop, so both get the same size limit,
 * stop checks and error texts. After a failure `text` may hold a partial read or its old content.
 */
#include "workbench/run/netlist_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "plat/file.h"
#include "plat/utf8_path.h"

namespace wb {
namespace {

bool Stopped(const std::function<bool()>& stopped, std::string& error) {
  if (!stopped || !stopped()) return false;
  error = "was not read: the reading was stopped";
  return true;
}

bool ReadAll(std::FILE* f, std::string& text, std::string& error, size_t maxBytes,
             const std::function<bool()>& stopped) {
  text.clear();
  char block[1 << 16];
  for (;;) {
    // A request that came before the read would not end its wait.
    if (Stopped(stopped, error)) return false;
    // Cleared so that a reason left by an earlier call is not reported for this read.
    errno = 0;
    const size_t n = std::fread(block, 1, sizeof block, f);
    // Checked before appending, so `text` never exceeds the limit; exactly `maxBytes` still
    // passes.
    if (text.size() + n > maxBytes) {
      error = "is larger than " + std::to_string(maxBytes >> 20) + " MiB: not a netlist the workbench reads";
      return false;
    }
    text.append(block, n);
    // A short block means end or error; a file of exactly 65536 bytes takes a second read, which
    // returns 0.
    if (n < sizeof block) {
      if (std::ferror(f)) {
        error = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "read error");
        return false;
      }
      return true;
    }
  }
}

}  // namespace

bool ReadNetlistFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes,
                     const std::function<bool()>& stopped) {
  if (path == kStandardInputName) return ReadAll(stdin, text, error, maxBytes, stopped);
  std::error_code ec;
  // A failed query gives false, so a missing path goes on to the open, which supplies the reason.
  if (std::filesystem::is_directory(plat::PathFromUtf8(path), ec)) {
    error = "is a folder, not a netlist";
    return false;
  }
  if (Stopped(stopped, error)) return false;
  errno = 0;
  std::FILE* f = plat::OpenFile(path, "rb");
  if (f == nullptr) {
    error = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "open failed");
    return false;
  }
  const bool ok = ReadAll(f, text, error, maxBytes, stopped);
  std::fclose(f);
  return ok;
}

}  // namespace wb
