#pragma once
// The parameter text of a placed component, kept in its ADonne entries.
//
// Entry 0 holds the text; a text longer than one entry (16 UTF-16 units)
// continues in entries 2, 3, ... 16: an entry filled to all 16 units is
// continued by the next one, an entry with a terminating zero ends the text.
// Entry 1 stays free for the dependency designator, entries 17 to 19 belong
// to the measuring instrument.

#include <string>
#include <string_view>

#include "host/records.h"

namespace lscomp {

// Entries that may carry the text, in order.
inline constexpr int kParamFirstEntry = 0;
inline constexpr int kParamContinuationFirst = 2;
inline constexpr int kParamContinuationLast = 16;
// Longest text the entries hold (entry 0 and entries 2 .. 16, 16 units each).
inline constexpr size_t kParamTextMaxUnits =
    static_cast<size_t>(1 + kParamContinuationLast - kParamContinuationFirst + 1) * host::kADonneUnits;

// The whole parameter text of the component.
std::u16string ReadParamText(const AComposant& c);

// Stores `text` into the component's parameter entries. False (and nothing
// written) when it is longer than kParamTextMaxUnits.
bool WriteParamText(AComposant& c, std::u16string_view text);

// Text of one ADonne entry (up to its first zero or all 16 units).
std::u16string ReadEntry(const AComposant& c, int entry);

}  // namespace lscomp
