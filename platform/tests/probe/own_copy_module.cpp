// A module that carries its own copy of the platform layer (linked
// statically), as the library does on Windows: the tests check that its
// copy and the program's share mutex handles, windows and the message hook.
#include <cstdint>

#include "plat/sync.h"
#include "plat/window.h"

namespace {
constexpr uint32_t kAsk = 0x0400 + 5;  // answered by the module's windows
}

extern "C" {

// [any thread] A window of the module's copy, owned by the calling thread,
// that answers kAsk with wParam + 1000.
__declspec(dllexport) uint64_t OwnCopyCreateWindow() {
  return plat::CreateWindow([](uint32_t msg, uintptr_t w, intptr_t) -> intptr_t {
    return msg == kAsk ? static_cast<intptr_t>(w) + 1000 : 0;
  });
}

__declspec(dllexport) void OwnCopyDestroyWindow(uint64_t hwnd) { plat::DestroyWindow(hwnd); }

// [any thread] A send through the module's copy.
__declspec(dllexport) intptr_t OwnCopySend(uint64_t hwnd, uint32_t msg, uintptr_t wparam) {
  return plat::SendMessage(hwnd, msg, wparam, 0);
}

__declspec(dllexport) bool OwnCopyWaitMutex(uint64_t mutex) { return plat::WaitMutex(mutex); }
__declspec(dllexport) bool OwnCopyReleaseMutex(uint64_t mutex) { return plat::ReleaseMutex(mutex); }
__declspec(dllexport) uint64_t OwnCopyCreateMutex() { return plat::CreateMutex(); }

}
