// Window messages between the library, the host's main window and the
// instrument window, and the reports to the host's message area.
//
// A report goes through a text buffer that the host lends: 1029 asks for it
// (wParam = its size in bytes), the text with its terminator is copied in,
// 1028 shows it (lParam 3 notice, 0 error), 1030 gives it back. All sends are
// synchronous. No lock may be held while reporting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plat/types.h"

namespace host {

// Message numbers.
inline constexpr uint32_t kWmUser = 1024;
inline constexpr uint32_t kMsgInstrumentWindow = kWmUser;  // to the host: wParam 27, lParam 0 open / 1 close
inline constexpr uint32_t kMsgAffMesTd = kWmUser;          // to the instrument window: measured current
inline constexpr uint32_t kMsgAffLedMe = kWmUser + 1;      // to the instrument window: new display step
inline constexpr uint32_t kMsgPower = 1026;                // to the host: wParam 1 on, 0 off
inline constexpr uint32_t kMsgShowText = 1028;             // to the host: wParam buffer, lParam 3/0
inline constexpr uint32_t kMsgGetBuffer = 1029;            // to the host: wParam size in bytes; result buffer
inline constexpr uint32_t kMsgReleaseBuffer = 1030;        // to the host: wParam buffer
inline constexpr uint32_t kMsgHelp = 1034;                 // to the host: lParam library-table position

inline constexpr uintptr_t kWParamInstrumentWindow = 27;
inline constexpr intptr_t kLParamWindowOpening = 0;
inline constexpr intptr_t kLParamWindowClosing = 1;
inline constexpr intptr_t kLParamNotice = 3;
inline constexpr intptr_t kLParamError = 0;

// Size asked for with 1029, in bytes, and the code units a report may fill,
// terminator included.
inline constexpr std::size_t kReportBufferBytes = 10000;
inline constexpr std::size_t kReportBufferUnits = kReportBufferBytes / sizeof(char16_t);  // 5000
// Longest report text, without the terminator.
inline constexpr std::size_t kReportMaxText = kReportBufferUnits - 1;

inline constexpr std::u16string_view kPrefixNotice = u"0101;Quellmar.dll;";
inline constexpr std::u16string_view kPrefixRun = u"0132;Quellmar.dll;";

// Cuts a text to at most kReportMaxText code units, never between the two
// halves of a surrogate pair. Returns the text unchanged when it fits.
std::u16string FitReport(std::u16string_view text);

// "0101;Quellmar.dll;" + text, cut to fit.
std::u16string ComposeNotice(std::u16string_view text);

// [any thread] Sends a complete report text to `host` by the lent-buffer
// protocol: 1029, copy (cut to kReportBufferUnits with the terminator last),
// 1028 with lParam, 1030. A window of 0 or a buffer address of 0 sends
// nothing further and returns false. Never throws.
bool SendReportText(plat::Hwnd host, std::u16string_view fullText, intptr_t lParam);

// [any thread] To the host main window (HostMainWindow()). Never throw.
bool ReportNotice(std::u16string_view text);  // 0101 line, lParam 3
bool ReportError(std::u16string_view text);   // 0101 line, lParam 0

// [any thread] Other messages to the host main window. Never throw.
void NotifyWindowOpening();          // 1024 (27, 0)
void NotifyWindowClosing();          // 1024 (27, 1)
void NotifyPower(bool on);           // 1026 (1 or 0, 0)
void RequestHelp(int64_t position);  // 1034 (0, position)

// The measured current as carried in the wParam of kMsgAffMesTd: the IEEE 754
// single-precision bits, zero-extended.
uintptr_t CurrentToWParam(float amperes);
float CurrentFromBits(uint32_t bits);

}  // namespace host
