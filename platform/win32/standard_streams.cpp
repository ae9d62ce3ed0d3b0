// The standard streams on Windows: the C runtime keeps the numbers 0, 1 and
// 2 for them even without a handle, a file opened later gets a handle of
// its own, and a write to a closed pipe fails without ending the process.
// A stream's file is known by its volume and file index.
#include "plat/standard_streams.h"

#include "win32_api.h"

namespace plat {

void HoldStandardStreams() {}

namespace {

// The identity of the regular file `path`: false when it is none.
bool RegularFile(const std::string& path, BY_HANDLE_FILE_INFORMATION& file) {
  HANDLE h = CreateFileW(win32::WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(h, &file) != 0 && GetFileType(h) == FILE_TYPE_DISK &&
                     (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(h);
  return known;
}

// Whether the standard stream `which` (STD_INPUT_HANDLE ...) is that file.
bool StreamIs(DWORD which, const BY_HANDLE_FILE_INFORMATION& file) {
  HANDLE s = GetStdHandle(which);
  BY_HANDLE_FILE_INFORMATION info{};
  if (s == nullptr || s == INVALID_HANDLE_VALUE || GetFileType(s) != FILE_TYPE_DISK ||
      GetFileInformationByHandle(s, &info) == 0)
    return false;
  return info.dwVolumeSerialNumber == file.dwVolumeSerialNumber && info.nFileIndexHigh == file.nFileIndexHigh &&
         info.nFileIndexLow == file.nFileIndexLow;
}

}  // namespace

int StandardStreamOf(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION file{};
  if (!RegularFile(path, file)) return 0;
  return (StreamIs(STD_OUTPUT_HANDLE, file) ? 1 : 0) | (StreamIs(STD_ERROR_HANDLE, file) ? 2 : 0);
}

bool StandardInputReads(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION file{};
  return RegularFile(path, file) && StreamIs(STD_INPUT_HANDLE, file);
}

}  // namespace plat
