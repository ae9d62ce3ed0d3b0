// Placing entry points: flag word, geometry, placing a new instrument.
#include "host/boundary.h"
#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/instrument_record.h"
#include "host/library_state.h"

// Writes into component elements the host owns, reached directly by address or, in MakeCompo,
// through the table variable and an index.
extern "C" QM_EXPORT void InitFlag(AComposant* component) {
  host::GuardedVoid([&] {
    if (component != nullptr) component->RInterdit = host::kRInterditNormal;
  });
}

extern "C" QM_EXPORT void PointCompo(AComposant* component) {
  host::GuardedVoid([&] {
    if (component != nullptr) host::WriteGeometry(*component);
  });
}

extern "C" QM_EXPORT Boolean MakeCompo(uint64_t /*unused*/, uint16_t index, PPTa pa, uint64_t /*unused2*/,
                                       uint64_t /*unused3*/, uint64_t /*unused4*/, uint16_t language) {
  return host::Guarded<Boolean>(0, [&]() -> Boolean {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    // Stored before the index is checked, so the new language stays even when placing fails.
    host::SetCurrentLanguage(language);
    // AtVar throws for a nil table or bad index, so the result is 0: with 3 elements, index 3
    // fails.
    host::PlaceInstrument(host::AtVar(pa, index));
    return 1;
  });
}
