// Entry point of the platform DLL: when a thread ends, the layer forgets the
// windows it owned (the system has destroyed them) and its wake-up event.
#include "win32_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_THREAD_DETACH) {
    try {
      plat::win32::ForgetThreadWindows(GetCurrentThreadId());
    } catch (...) {
    }
  }
  return TRUE;
}
