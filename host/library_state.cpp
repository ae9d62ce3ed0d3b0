// Handles kept for the whole library: host main window, numerical library,
// owner of the library's windows.
#include "host/library_state.h"

#include <atomic>

namespace host {
namespace {
std::atomic<plat::Hwnd> gHostMainWindow{0};
std::atomic<plat::ModuleHandle> gNumericalLibrary{0};
std::atomic<plat::Hwnd> gApplicationOwner{0};
}  // namespace

plat::Hwnd HostMainWindow() { return gHostMainWindow.load(std::memory_order_acquire); }
void SetHostMainWindow(plat::Hwnd window) { gHostMainWindow.store(window, std::memory_order_release); }

plat::ModuleHandle NumericalLibrary() { return gNumericalLibrary.load(std::memory_order_acquire); }
void SetNumericalLibrary(plat::ModuleHandle module) {
  gNumericalLibrary.store(module, std::memory_order_release);
}

plat::Hwnd ApplicationOwner() { return gApplicationOwner.load(std::memory_order_acquire); }
void SetApplicationOwner(plat::Hwnd window) { gApplicationOwner.store(window, std::memory_order_release); }

}  // namespace host
