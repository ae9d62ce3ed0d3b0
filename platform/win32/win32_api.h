// The Windows API for the Win32 backend, without the macros that would
// rename the platform layer's own functions (CreateWindow, SendMessage,
// LoadString, ...), the text conversions between UTF-8 and UTF-16 and the
// system's texts of error codes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#  define NOMINMAX
#endif
#include <windows.h>

#undef CreateWindow
#undef SendMessage
#undef LoadString
#undef FindResource
#undef CreateMutex
#undef LoadBitmap

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::win32 {

// [any thread] UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// [any thread] UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// [any thread] The system's text for the error `code` (GetLastError), as
// "error 5: Access denied."; "error 5" where the system has no text.
std::string ErrorText(DWORD code);

// [the ending thread] Called from the DLL's thread-detach notification:
// forgets the ending thread's windows and its wake-up event.
void ForgetThreadWindows(uint64_t threadId);

}  // namespace plat::win32
