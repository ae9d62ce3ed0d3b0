// The services that must be one per process although the layer may be built
// into several modules of it: a library that carries its own copy of the
// layer (linked statically) shares mutex handles and the message hook with
// the copy the host uses. Windows themselves need no sharing: their handles
// are the system's.
//
// The first copy of the layer that starts in a process publishes its own
// functions under a name private to the process (a named file mapping with
// the process id in it); every later copy finds them there and forwards to
// them, so that only the publishing copy's code touches its tables.
#pragma once

#include <cstdint>

#include "plat/types.h"

namespace plat::win32 {

struct ProcessServices {
  uint32_t size;  // sizeof(ProcessServices) of the publishing copy
  MutexHandle (*createMutex)();
  bool (*waitMutex)(MutexHandle);
  bool (*releaseMutex)(MutexHandle);
  void (*closeMutex)(MutexHandle);
  // Runs the publishing copy's message hook for a message about to reach a
  // window that another copy serves.
  void (*observeMessage)(Hwnd, uint32_t, uintptr_t, intptr_t);
};

// [any thread] The services of the process (this copy's own when it
// published them, or when no name could be published).
const ProcessServices& Services();

// [any thread] Whether this copy's services are the process's.
bool ServesProcess();

// This copy's own implementations, published when it starts first.
namespace local {
MutexHandle CreateMutex();
bool WaitMutex(MutexHandle handle);
bool ReleaseMutex(MutexHandle handle);
void CloseMutex(MutexHandle handle);
void ObserveMessage(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam);
}  // namespace local

}  // namespace plat::win32
