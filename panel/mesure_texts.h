// Texts of the instrument window: catalogue message numbers, the fields of
// the host record that keep its settings, and small text helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/records.h"
#include "host/state.h"

namespace panel {

// Catalogue messages shown by the window.
inline constexpr uint16_t kMsgTime = 57;         // " time " between date and time of day
inline constexpr uint16_t kMsgPosCaption = 158;  // " Pos I "
inline constexpr uint16_t kMsgReset = 160;       // "Reset"
inline constexpr uint16_t kMsgPower = 167;       // "Power"
inline constexpr uint16_t kMsgOff = 168;         // "Off"
inline constexpr uint16_t kMsgPause = 169;       // "Pause"
inline constexpr uint16_t kMsgLog = 177;         // "log"
inline constexpr uint16_t kMsgDiv = 178;         // "Div"
inline constexpr uint16_t kMsgCaption = 188;     // "Measure layout "
inline constexpr uint16_t kMsgOn = 211;          // "On"
inline constexpr uint16_t kMsgStarted = 212;     // start of the power-on status line
inline constexpr uint16_t kMsgEnded = 222;       // "End "

// Text fields of the host record (ADonne) that keep the settings.
inline constexpr int kFieldTimeBase = 17;  // time-base dial position
inline constexpr int kFieldDivided = 18;   // "-1" divide button down, "0" up
inline constexpr int kFieldRange = 19;     // current-range dial position

// The time read-out and end-time field before a run.
inline constexpr std::u16string_view kZeroTime = u"00:00:00:000000";
// End time used when the end-time field reads zero: no end.
inline constexpr double kNoEndTime = 1e37;
// Unit appended to the current read-outs.
inline constexpr std::u16string_view kAmpere = u"A";
inline constexpr std::u16string_view kSpacedAmpere = u" A";

// The component's designator: its type text (up to the first zero, at most
// 10 units) followed by its number in decimal, e.g. "Ins3".
std::u16string Designator(const AComposant& record);

// The window caption: message 188, a blank, then the designator.
std::u16string WindowCaption(const AComposant& record);

// The state's range text sCh, up to its first zero.
std::u16string RangeText(const TVarDll& state);

// Copies `text` into sCh, cut to 30 units, zero-padded.
void SetRangeText(TVarDll& state, std::u16string_view text);

}  // namespace panel
