// Mutex objects addressed by handle: owned by a thread, re-entrant.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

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

struct MutexTable {
  std::mutex mutex;
  MutexHandle next = 0x4000;
  std::unordered_map<MutexHandle, std::shared_ptr<MutexObject>> objects;
};

MutexTable& Table() {
  static MutexTable* table = new MutexTable;  // lives for the process
  return *table;
}

std::shared_ptr<MutexObject> Find(MutexHandle handle) {
  MutexTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.objects.find(handle);
  return it == table.objects.end() ? nullptr : it->second;
}

}  // namespace

MutexHandle CreateMutex() {
  MutexTable& table = Table();
  auto object = std::make_shared<MutexObject>();
  std::lock_guard lock(table.mutex);
  MutexHandle handle = table.next;
  table.next += 4;
  table.objects.emplace(handle, std::move(object));
  return handle;
}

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
    if (forget) {
      MutexTable& table = Table();
      std::lock_guard tableLock(table.mutex);
      table.objects.erase(handle);
    }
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
    if (object->owner == 0) {
      MutexTable& table = Table();
      std::lock_guard tableLock(table.mutex);
      table.objects.erase(handle);
    }
  } catch (...) {
  }
}

}  // namespace plat
