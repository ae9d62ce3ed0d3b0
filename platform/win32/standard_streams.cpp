// The standard streams on Windows: the C runtime keeps the numbers 0, 1 and
// 2 for them even without a handle, a file opened later gets a handle of
// its own, and a write to a closed pipe fails without ending the process.
// A stream's file is known by its volume and file index.
#include "plat/standard_streams.h"

#include "win32_api.h"

namespace plat {

void HoldStandardStreams() {}

int StandardStreamOf(const std::string& path) {
  HANDLE h = CreateFileW(win32::WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION file{};
  const bool known = GetFileInformationByHandle(h, &file) != 0 && GetFileType(h) == FILE_TYPE_DISK &&
                     (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(h);
  if (!known) return 0;
  const DWORD handles[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  int streams = 0;
  for (int i = 0; i < 2; ++i) {
    HANDLE s = GetStdHandle(handles[i]);
    BY_HANDLE_FILE_INFORMATION info{};
    if (s == nullptr || s == INVALID_HANDLE_VALUE || GetFileType(s) != FILE_TYPE_DISK ||
        GetFileInformationByHandle(s, &info) == 0)
      continue;
    if (info.dwVolumeSerialNumber == file.dwVolumeSerialNumber && info.nFileIndexHigh == file.nFileIndexHigh &&
        info.nFileIndexLow == file.nFileIndexLow)
      streams |= 1 << i;
  }
  return streams;
}

}  // namespace plat
