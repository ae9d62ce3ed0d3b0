// Mutex objects addressed by handle, on Windows mutexes (CreateMutexW),
// which are owned by a thread and re-entrant for it.
//
// The layer's handles are numbers of its own, never reused, so that a closed
// handle stays invalid; each names a Windows mutex and a "closed" event that
// wakes the waiters when the handle is closed.
#include <memory>
#include <mutex>

#include "common/handle_table.h"
#include "plat/sync.h"
#include "plat/thread.h"
#include "process_services.h"
#include "win32_api.h"

namespace plat {
namespace {

struct MutexObject {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE closedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset
  std::mutex state;   // guards the fields below
  uint64_t owner = 0; // thread id, 0 when free
  uint64_t depth = 0; // ownership levels of the owner
  bool closed = false;

  MutexObject() = default;
  MutexObject(const MutexObject&) = delete;
  MutexObject& operator=(const MutexObject&) = delete;
  // Runs when the last waiter has let go, so no wait uses the handles.
  ~MutexObject() {
    if (mutex != nullptr) CloseHandle(mutex);
    if (closedEvent != nullptr) CloseHandle(closedEvent);
  }
};

// Mutex handles run 0x4000, 0x4004, ...
using MutexTable = common::HandleTable<MutexObject>;

MutexTable& Table() {
  static MutexTable* table = new MutexTable(0x4000, 4);  // lives for the process
  return *table;
}

std::shared_ptr<MutexObject> Find(MutexHandle handle) { return Table().Find(handle); }

void Forget(MutexHandle handle) { Table().Forget(handle); }

}  // namespace

namespace win32::local {

MutexHandle CreateMutex() {
  auto object = std::make_shared<MutexObject>();
  if (object->mutex == nullptr || object->closedEvent == nullptr) {
    // Out of system handles: a handle that never succeeds in a wait.
    object->closed = true;
  }
  return Table().Add(std::move(object));
}

bool WaitMutex(MutexHandle handle) {
  try {
    std::shared_ptr<MutexObject> object = Find(handle);
    if (!object) return false;
    {
      std::lock_guard lock(object->state);
      if (object->closed) return false;
      // Re-entry by the owner: one level more, no wait in the system (the
      // system mutex is held once, for the outermost level).
      if (object->depth > 0 && object->owner == Thread::CurrentThreadId()) {
        ++object->depth;
        return true;
      }
    }
    // The closed event comes first, so that a closed handle wins.
    const HANDLE waits[2] = {object->closedEvent, object->mutex};
    const DWORD r = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // An abandoned mutex (its owner ended without releasing) is owned now.
    if (r != WAIT_OBJECT_0 + 1 && r != WAIT_ABANDONED_0 + 1) return false;
    std::lock_guard lock(object->state);
    if (object->closed) {
      ::ReleaseMutex(object->mutex);
      return false;
    }
    object->owner = Thread::CurrentThreadId();
    ++object->depth;
    return true;
  } catch (...) {
    return false;
  }
}

bool ReleaseMutex(MutexHandle handle) {
  try {
    std::shared_ptr<MutexObject> object = Find(handle);
    if (!object) return false;
    bool forget = false;
    {
      std::lock_guard lock(object->state);
      if (object->owner != Thread::CurrentThreadId() || object->depth == 0) return false;
      if (object->depth == 1 && !::ReleaseMutex(object->mutex)) return false;
      if (--object->depth == 0) object->owner = 0;
      forget = object->closed && object->owner == 0;
    }
    if (forget) Forget(handle);
    return true;
  } catch (...) {
    return false;
  }
}

void CloseMutex(MutexHandle handle) {
  try {
    std::shared_ptr<MutexObject> object = Find(handle);
    if (!object) return;
    bool forget = false;
    {
      std::lock_guard lock(object->state);
      object->closed = true;
      if (object->closedEvent != nullptr) SetEvent(object->closedEvent);
      // An owned mutex stays findable so that its owner can still release it.
      forget = object->owner == 0;
    }
    if (forget) Forget(handle);
  } catch (...) {
  }
}

}  // namespace win32::local

// A handle is valid in every module: the calls go to the copy of the layer
// that serves the process.
MutexHandle CreateMutex() { return win32::Services().createMutex(); }
bool WaitMutex(MutexHandle handle) { return win32::Services().waitMutex(handle); }
bool ReleaseMutex(MutexHandle handle) { return win32::Services().releaseMutex(handle); }
void CloseMutex(MutexHandle handle) { win32::Services().closeMutex(handle); }

}  // namespace plat
