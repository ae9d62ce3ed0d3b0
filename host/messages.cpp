// Reports to the host's message area through its lent text buffer, and the
// other messages to the host's main window.
#include "host/messages.h"

#include <bit>
#include <cstring>

#include "host/library_state.h"
#include "plat/window.h"

namespace host {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Longest prefix of `text` of at most `limit` units that does not end in the
// middle of a surrogate pair.
std::u16string_view CutAt(std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t n = limit;
  if (n > 0 && IsHighSurrogate(text[n - 1])) --n;
  return text.substr(0, n);
}

// Synchronous send to the host main window that never throws.
void SendToHost(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  try {
    plat::SendMessage(HostMainWindow(), msg, wParam, lParam);
  } catch (...) {
  }
}

}  // namespace

std::u16string FitReport(std::u16string_view text) { return std::u16string(CutAt(text, kReportMaxText)); }

std::u16string ComposeNotice(std::u16string_view text) {
  std::u16string line(kPrefixNotice);
  line += text;
  return FitReport(line);
}

bool SendReportText(plat::Hwnd hostWindow, std::u16string_view fullText, intptr_t lParam) {
  try {
    if (hostWindow == 0) return false;
    const intptr_t buffer = plat::SendMessage(hostWindow, kMsgGetBuffer, kReportBufferBytes, 0);
    if (buffer == 0) return false;
    const std::u16string_view text = CutAt(fullText, kReportMaxText);
    auto* dest = reinterpret_cast<char16_t*>(buffer);
    std::memcpy(dest, text.data(), text.size() * sizeof(char16_t));
    dest[text.size()] = u'\0';
    plat::SendMessage(hostWindow, kMsgShowText, static_cast<uintptr_t>(buffer), lParam);
    plat::SendMessage(hostWindow, kMsgReleaseBuffer, static_cast<uintptr_t>(buffer), 0);
    return true;
  } catch (...) {
    return false;
  }
}

bool ReportNotice(std::u16string_view text) {
  try {
    return SendReportText(HostMainWindow(), ComposeNotice(text), kLParamNotice);
  } catch (...) {
    return false;
  }
}

bool ReportError(std::u16string_view text) {
  try {
    return SendReportText(HostMainWindow(), ComposeNotice(text), kLParamError);
  } catch (...) {
    return false;
  }
}

void NotifyWindowOpening() { SendToHost(kMsgInstrumentWindow, kWParamInstrumentWindow, kLParamWindowOpening); }

void NotifyWindowClosing() { SendToHost(kMsgInstrumentWindow, kWParamInstrumentWindow, kLParamWindowClosing); }

void NotifyPower(bool on) { SendToHost(kMsgPower, on ? 1 : 0, 0); }

void RequestHelp(int64_t position) { SendToHost(kMsgHelp, 0, static_cast<intptr_t>(position)); }

uintptr_t CurrentToWParam(float amperes) { return std::bit_cast<uint32_t>(amperes); }

float CurrentFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace host
