/*
 * Records the address of each issued bitmap in a mutex-guarded set, and deletion goes ahead only
 * for an address found there.
 */
#include "host/bitmap_handles.h"

#include <memory>
#include <mutex>
#include <unordered_set>

#include "plat/module.h"

namespace host {
namespace {

std::mutex& HandlesMutex() {
  static std::mutex m;
  return m;
}

std::unordered_set<uint64_t>& Handles() {
  static std::unordered_set<uint64_t> set;
  return set;
}

}  // namespace

uint64_t NewBitmapHandle(const char* name) {
  std::optional<plat::Bitmap> decoded = plat::LoadBitmap(PLAT_THIS_MODULE(), name);
  if (!decoded) return 0;
  auto bitmap = std::make_unique<plat::Bitmap>(std::move(*decoded));
  const auto handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(bitmap.get()));
  std::lock_guard<std::mutex> hold(HandlesMutex());
  Handles().insert(handle);
  // Ownership is given up only after the insert; if that throws, the unique_ptr still frees the
  // bitmap.
  bitmap.release();
  return handle;
}

bool DeleteBitmapHandle(uint64_t handle) {
  {
    std::lock_guard<std::mutex> hold(HandlesMutex());
    // Erasing under the lock decides the winner: of two threads deleting one handle, the second
    // finds nothing and returns false.
    if (Handles().erase(handle) == 0) return false;
  }
  delete reinterpret_cast<plat::Bitmap*>(static_cast<uintptr_t>(handle));
  return true;
}

bool IsBitmapHandle(uint64_t handle) {
  std::lock_guard<std::mutex> hold(HandlesMutex());
  return Handles().count(handle) != 0;
}

}  // namespace host
