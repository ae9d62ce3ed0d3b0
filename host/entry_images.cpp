// Catalogue bitmap entry points.
#include "host/bitmap_handles.h"
#include "host/boundary.h"
#include "host/entry_points.h"
#include "host/identity.h"
#include "host/instrument_record.h"
#include "host/library_state.h"

// Lends catalogue bitmaps to the host: ImagCompo and DonneCompo each store a new handle in the
// caller's variable, and SupImage ends its life.
extern "C" QM_EXPORT uint64_t ImagCompo(int32_t /*unused*/, uint64_t* bitmap, uint16_t /*unused2*/) {
  return host::Guarded<uint64_t>(0, [&]() -> uint64_t {
    if (bitmap == nullptr) return 0;
    *bitmap = host::NewBitmapHandle(host::kCatalogueBitmap);
    return *bitmap;
  });
}

extern "C" QM_EXPORT void DonneCompo(uint64_t* bitmap, AComposant* component, Boolean withPins) {
  host::GuardedVoid([&] {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    // Bitmap and geometry are independent requests: a null bitmap still lets the pins be written,
    // but a throw while loading skips them.
    if (bitmap != nullptr) *bitmap = host::NewBitmapHandle(host::kCatalogueBitmap);
    if (withPins != 0 && component != nullptr) host::WriteGeometry(*component);
  });
}

extern "C" QM_EXPORT void SupImage(uint64_t* bitmap) {
  host::GuardedVoid([&] {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    if (bitmap == nullptr) return;
    // Delete first, then clear, so the caller's variable keeps no address of a deleted bitmap.
    host::DeleteBitmapHandle(*bitmap);
    *bitmap = 0;
  });
}
