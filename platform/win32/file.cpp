// Files on Windows: opened by their UTF-16 names (the narrow C library
// functions would read a name in the ANSI code page), CreateFileW with
// CREATE_NEW for unique names. A new file in a folder gets the folder's
// inherited security, which is what a replaced file had, so the owner needs
// no copying here.
#include "plat/file.h"

#include <atomic>
#include <cstdio>

#include "win32_api.h"

namespace plat {

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(win32::WideFromUtf8(path).c_str(), win32::WideFromUtf8(mode).c_str());
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, std::string& error) {
  static std::atomic<unsigned> counter{0};
  const std::string base = (folder.empty() ? std::string(".") : folder) + "\\" + prefix;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08lx%04x", static_cast<unsigned long>(GetCurrentProcessId()),
                  counter.fetch_add(1) & 0xffffu);
    const std::string path = base + suffix;
    HANDLE h = CreateFileW(win32::WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return path;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  error = "cannot create a file in " + folder;
  return {};
}

bool CopyFileOwner(const std::string&, const std::string&) { return true; }

// NTFS writes nothing out for a file cut to nothing: the file is rewritten
// in place.
std::FILE* OpenForRewriting(const std::string& path) { return OpenFile(path, "wb"); }

}  // namespace plat
