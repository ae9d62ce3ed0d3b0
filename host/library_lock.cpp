// The library-wide lock, created when the module is loaded (static
// constructor) and deleted when it is unloaded (static destructor).
#include "host/library_state.h"

namespace host {
namespace {

class LibraryLockHolder {
 public:
  LibraryLockHolder() : lock_(new plat::CriticalSection) {}
  ~LibraryLockHolder() {
    delete lock_;
    lock_ = nullptr;
  }
  LibraryLockHolder(const LibraryLockHolder&) = delete;
  LibraryLockHolder& operator=(const LibraryLockHolder&) = delete;
  plat::CriticalSection& Get() { return *lock_; }

 private:
  plat::CriticalSection* lock_;
};

LibraryLockHolder gLibraryLock;

}  // namespace

plat::CriticalSection& LibraryLock() { return gLibraryLock.Get(); }

}  // namespace host
