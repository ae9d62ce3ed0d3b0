// The report-line and stop-and-report routines of a run.
#pragma once

#include <string>

#include "engine/run_context.h"

namespace engine {

// Message numbers used by the reports.
inline constexpr uint16_t kMsgOff = 168;         // "Off": caption of the power button
inline constexpr uint16_t kMsgEnd = 222;         // "End ": start of the end status line
inline constexpr uint16_t kMsgTimeSep = 57;      // " time ": between date and time of day
inline constexpr uint16_t kMsgStandardEnd = 224; // "Standard end"
inline constexpr uint16_t kMsgTimeReached = 145; // "Time reached"

// [worker] Report-line routine on ctx.s1: nothing for an empty text; else
// prefixes s1 with the window caption and ":" and, while the journal flag is
// on, sends the 0132 line (run time, "*", s1, " ", time of day) to the host.
void ReportLine(RunContext& ctx);

// [worker] Stop-and-report routine with the end text in ctx.s1: resets the
// power and pause buttons, restores the journal flag, writes the end status
// line, reports s1, sends 1026 (0, 0) when the time base is "Off", restores
// the default cursor and, while the journal flag is on, sends the status line
// as a 0101 notice.
void StopAndReport(RunContext& ctx);

// The 0132 line for a report text (cut later to the host's buffer).
std::u16string RunLine(double runTime, std::u16string_view text, std::u16string_view timeOfDay);

}  // namespace engine
