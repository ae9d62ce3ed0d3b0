// Files on Windows: opened by their UTF-16 names (the narrow C library
// functions would read a name in the ANSI code page), CreateFileW with
// CREATE_NEW for unique names, MoveFileExW for replacing, GetFullPathNameW
// for the names the system resolves. A new file in a folder gets the folder's
// inherited security, which is what a replaced file had, so the owner needs
// no copying here.
#include "plat/file.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "win32_api.h"
#include "common/replacement_name.h"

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
  error = "cannot create a file in " + folder + ": " + win32::ErrorText(GetLastError());
  return {};
}

std::string CreateReplacementFile(const std::string& path, std::string& error) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char unique[32];
    std::snprintf(unique, sizeof unique, "%08lx%04x", static_cast<unsigned long>(GetCurrentProcessId()),
                  counter.fetch_add(1) & 0xffffu);
    const std::string temp = common::ReplacementName(path, "/\\", unique);
    HANDLE h = CreateFileW(win32::WideFromUtf8(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return temp;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  error = "cannot create a file beside " + path + ": " + win32::ErrorText(GetLastError());
  return {};
}

bool MoveFileOver(const std::string& from, const std::string& to, std::string& error) {
  if (MoveFileExW(win32::WideFromUtf8(from).c_str(), win32::WideFromUtf8(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  error = "cannot replace the file: " + win32::ErrorText(GetLastError());
  return false;
}

bool CopyFileOwner(const std::string&, const std::string&) { return true; }

// NTFS writes nothing out for a file cut to nothing: the file is rewritten
// in place.
std::FILE* OpenForRewriting(const std::string& path) { return OpenFile(path, "wb"); }

namespace {

// The full path the system makes of `path` (GetFullPathNameW), "" when it
// makes none.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = win32::WideFromUtf8(path);
  if (wide.empty()) return {};
  std::wstring full(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return {};
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);  // n counts the terminator when the buffer is short
  }
  return {};
}

}  // namespace

// The file systems of Windows compare names without regard to case, as
// CompareStringOrdinal does when told to ignore it.
bool SameFileName(const std::string& first, const std::string& second) {
  const std::wstring a = FullPath(first), b = FullPath(second);
  if (a.empty() || b.empty()) return first == second;
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// A name the system takes for a device comes out of GetFullPathNameW as
// \\.\NAME, in no folder.
bool IsDeviceName(const std::string& path) { return FullPath(path).rfind(L"\\\\.\\", 0) == 0; }

std::string FileNameFault(const std::string& path) {
  size_t from = 0;
  // The prefixes of the system's own path forms (\\?\C:\..., \\.\COM1) and a
  // drive letter are no part of a name.
  if (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0) from = 4;
  if (path.size() >= from + 2 && path[from + 1] == ':' &&
      ((path[from] >= 'A' && path[from] <= 'Z') || (path[from] >= 'a' && path[from] <= 'z')))
    from += 2;
  for (size_t i = from; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20) return "holds a control character, which Windows allows in no file name";
    if (std::strchr("<>\":|?*", c) != nullptr)
      return std::string("holds '") + static_cast<char>(c) + "', which Windows allows in no file name";
  }
  return {};
}

}  // namespace plat
