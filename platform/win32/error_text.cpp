// The system's text of an error code (FormatMessageW), for the reasons the
// layer gives when a call of the system fails.
#include "win32_api.h"

namespace plat::win32 {

std::string ErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::string text = n > 0 && buffer != nullptr ? Utf8FromWide(std::wstring_view(buffer, n)) : "";
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return "error " + std::to_string(code) + (text.empty() ? "" : ": " + text);
}

}  // namespace plat::win32
