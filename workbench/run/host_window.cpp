/*
 * Receives the libraries' messages in OnMessage and keeps what they report. A lent buffer's
 * address is both the answer to the request and its key in lent_, so showing a text looks it up
 * there and giving it back erases the entry, which frees the memory. Breaches of this protocol are
 * noted in faults_ and do not stop the host.
 */
#include "workbench/run/host_window.h"

#include "plat/window.h"

namespace wb {
namespace {

constexpr uint32_t kMsgInstrumentWindow = 1024;  // wParam 27, lParam 0 opening / 1 closing
constexpr uint32_t kMsgPower = 1026;
constexpr uint32_t kMsgShowText = 1028;
constexpr uint32_t kMsgGetBuffer = 1029;
constexpr uint32_t kMsgReleaseBuffer = 1030;
constexpr uint32_t kMsgHelp = 1034;

}  // namespace

HostWindow::HostWindow() {
  hwnd_ = plat::CreateWindow([this](uint32_t msg, uintptr_t w, intptr_t l) { return OnMessage(msg, w, l); });
}

HostWindow::~HostWindow() { plat::DestroyWindow(hwnd_); }

intptr_t HostWindow::OnMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case kMsgInstrumentWindow:
      if (wparam == 27 && lparam == 0) ++opened_;
      if (wparam == 27 && lparam == 1) ++closed_;
      return 0;
    case kMsgGetBuffer: {
      if (wparam < sizeof(char16_t) || wparam > kMaxLentBufferBytes) {
        faults_.push_back("a text buffer of " + std::to_string(wparam) + " bytes was asked for");
        return 0;
      }
      // An odd byte count rounds down: 101 bytes give 50 units.
      const size_t units = wparam / sizeof(char16_t);
      auto buffer = std::make_unique<char16_t[]>(units);  // zero-filled
      const auto address = reinterpret_cast<uintptr_t>(buffer.get());
      // Moving the unique_ptr leaves the allocation where it is, so the address taken above stays
      // valid.
      lent_.emplace(address, std::make_pair(std::move(buffer), units));
      return static_cast<intptr_t>(address);
    }
    case kMsgShowText: {
      const auto it = lent_.find(wparam);
      if (it == lent_.end()) {
        faults_.push_back("a text was shown from a buffer the host did not lend");
        return 0;
      }
      const char16_t* text = it->second.first.get();
      size_t n = 0;
      while (n < it->second.second && text[n] != 0) ++n;
      // The scan stops at the buffer's end; a text without a zero is noted as a fault but still
      // kept in full.
      if (n == it->second.second) faults_.push_back("a report text without a terminating zero");
      reports_.push_back({lparam, std::u16string(text, n)});
      if (OnMessageAreaChanged) OnMessageAreaChanged();
      // The reference points into reports_ and may dangle once another report is added.
      if (OnReport) OnReport(reports_.back());
      return 0;
    }
    case kMsgReleaseBuffer:
      if (lent_.erase(wparam) == 0) faults_.push_back("a buffer the host did not lend was given back");
      return 0;
    case kMsgPower:
    case kMsgHelp:
      return 0;
    default:
      return 0;
  }
}

}  // namespace wb
