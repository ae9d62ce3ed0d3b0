// Assembly of the circuit: every placed component described by its library
// as branch records, then the dependencies resolved and the pin links copied
// to the record ends. Each pass returns how the run goes on; an error puts
// its text into ctx.s1 and returns Flow::Report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/run_context.h"
#include "host/records.h"

namespace engine {

// Fixed texts of the assembly's protocol errors.
inline constexpr char16_t kTextTabDll[] = u"TabDll error";
inline constexpr char16_t kTextRInCompoPointer[] = u"RInCompo pointer error";
inline constexpr char16_t kTextRInCompo[] = u"RInCompo error";
inline constexpr char16_t kTextInitParCompoPointer[] = u"InitParCompo pointer error";
inline constexpr char16_t kTextInitParCompo[] = u"InitParCompo error";
inline constexpr char16_t kTextSameLink[] = u"Same link error";
inline constexpr char16_t kTextLink[] = u"Link error";
inline constexpr char16_t kTextLinkedPin[] = u"link error";

// Message numbers of the circuit errors of assembly and topology.
inline constexpr uint16_t kMsgLessThan3 = 1;
inline constexpr uint16_t kMsgUnknownDependent = 2;
inline constexpr uint16_t kMsgNoGround = 4;
inline constexpr uint16_t kMsgTopError = 5;

// [worker] Ends a pass with a fixed text or a message of the catalogue.
Flow Fail(RunContext& ctx, std::u16string_view text);
Flow FailMessage(RunContext& ctx, uint16_t message);

// [worker] Start values of the run: counters, VTa, Dt, Ni, journal flag, AiRi.
// BoolT and XDt, which the window may change at any time, are read on the
// window's thread.
Flow StartValues(RunContext& ctx);

// [worker] One RInCompo and one InitParCompo call per placed component, in
// table order, through the first library-table entry with the component's code.
Flow AssembleComponents(RunContext& ctx);

// [worker] At least 3 records; PR trimmed to them; JNbrComposant becomes the
// highest record index.
Flow CheckRecordCount(RunContext& ctx);

// Splits a designator into its type name (up to and including the last code
// unit that is not a digit) and its number (the digits after it). False when
// the text does not end in a digit or holds no code unit other than digits.
// Throws engine::Fault (overflow) for a number above 65535.
bool SplitDesignator(std::u16string_view name, std::u16string_view& type, uint16_t& number);

// Replaces each LienCompo of 999999 by the offset to the first record of the
// two-pin component that entry 1 of its component's ADonne names (the last
// such component other than its own); leaves it when none matches.
void ResolveDependencies(std::span<const AComposant> components, std::span<RComposant> records,
                         const std::vector<int32_t>& AiRi);

// Copies each pin link of the placed components to the record end standing
// for the pin. Returns the error text, or an empty text when all went well.
std::u16string_view LinkPins(std::span<const AComposant> components, std::span<RComposant> records,
                             const std::vector<int32_t>& AiRi);

// [worker] The two passes above on the run's tables.
Flow ResolveDependencies(RunContext& ctx);
Flow LinkPins(RunContext& ctx);

// The placed components 0 .. INbrComposant of the host's table.
std::span<const AComposant> PlacedComponents(const RunContext& ctx);
// The run's records 0 .. count-1.
std::span<RComposant> Records(RunContext& ctx);

}  // namespace engine
