// Mutex objects addressed by handle: owned by a thread, re-entrant.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/handle_table.h"
#include "plat/sync.h"
#include "plat/thread.h"

namespace plat {
namespace {

struct MutexObject {
  std::mutex mutex;
  std::condition_variable freed;
  uint64_t owner = 0;  // thread id, 0 when free
  uint64_t depth = 0;  // ownership levels of the owner
  bool closed = false; // handle closed: no further waits succeed
};

// Mutex handles run 0x4000, 0x4004, ...
using MutexTable = common::HandleTable<MutexObject>;

MutexTable& Table() {
  static MutexTable* table = new MutexTable(0x4000, 4);  // lives for the process
  return *table;
}

std::shared_ptr<MutexObject> Find(MutexHandle handle) { return Table().Find(handle); }

}  // namespace

MutexHandle CreateMutex() { return Table().Add(std::make_shared<MutexObject>()); }

bool WaitMutex(MutexHandle handle) {
  try {
    std::shared_ptr<MutexObject> object = Find(handle);
    if (!object) return false;
    const uint64_t self = Thread::CurrentThreadId();
    std::unique_lock lock(object->mutex);
    object->freed.wait(lock, [&] {
      return object->closed || object->owner == 0 || object->owner == self;
    });
    if (object->closed) return false;
    object->owner = self;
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
    std::lock_guard lock(object->mutex);
    if (object->owner != Thread::CurrentThreadId() || object->depth == 0) return false;
    if (--object->depth == 0) {
      object->owner = 0;
      object->freed.notify_one();
    }
    bool forget = object->closed && object->owner == 0;
    if (forget) Table().Forget(handle);
    return true;
  } catch (...) {
    return false;
  }
}

void CloseMutex(MutexHandle handle) {
  try {
    std::shared_ptr<MutexObject> object = Find(handle);
    if (!object) return;
    std::lock_guard lock(object->mutex);
    object->closed = true;
    object->freed.notify_all();
    // An owned mutex stays findable so that its owner can still release it.
    if (object->owner == 0) Table().Forget(handle);
  } catch (...) {
  }
}

}  // namespace plat
