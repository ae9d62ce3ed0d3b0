// The application's mouse cursor: one process-wide value.
#include <atomic>

#include "plat/window.h"

namespace plat {
namespace {
std::atomic<int> cursor{kCursorDefault};
}

void SetCursor(int value) { cursor.store(value); }
int GetCursor() { return cursor.load(); }

}  // namespace plat
