// Bitmap handles handed to the host: the address of a plat::Bitmap that this
// library allocated, as a 64-bit value. Handles issued are remembered, so that
// deleting a handle this library never issued (or deleted twice) does nothing.
#pragma once

#include <cstdint>

#include "plat/bitmap.h"

namespace host {

// [any thread] Loads the module's bitmap resource `name` into a new handle;
// 0 when the resource is absent or malformed.
uint64_t NewBitmapHandle(const char* name);

// [any thread] Deletes a handle issued by NewBitmapHandle; false (and nothing
// done) for 0 or any other value.
bool DeleteBitmapHandle(uint64_t handle);

// [any thread] Whether the handle is live.
bool IsBitmapHandle(uint64_t handle);

}  // namespace host
