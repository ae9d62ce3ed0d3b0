// The numerical library's one export for its host rather than for the
// instrument: what the runs met that the engine does not report.
#pragma once

#include <cstdint>

extern "C" {
// [any thread] Writes the notes of the runs since the last call into `text`
// (zero-terminated within textUnits; whole notes only, each ended by ";")
// and forgets those it wrote; returns how many it wrote. Today the only note
// is of linear steps that had no solution: "Linear solution: 3 display steps
// had no solution and measured 0 A, the first at t = 0.000348 s: <cause>;".
typedef int32_t (*TTakeRunNotes)(char16_t* text, int32_t textUnits);
}

namespace numlib {
inline constexpr const char* kTakeRunNotes = "TakeRunNotes";
}  // namespace numlib
