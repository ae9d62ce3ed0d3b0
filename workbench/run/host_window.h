// The workbench's main window: the target of every message the libraries
// send to their host. It lends text buffers for reports (1029, taken back
// with 1030), collects the texts shown with 1028 into the message area, and
// notes the instrument window's opening and closing (1024), the power
// notifications (1026) and help requests (1034).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plat/types.h"

namespace wb {

// Largest buffer the host lends for one report, in bytes.
inline constexpr uintptr_t kMaxLentBufferBytes = 1 << 20;

struct Report {
  intptr_t lparam = 0;   // 3 notice, 0 error
  std::u16string text;   // as the library wrote it
};

class HostWindow {
 public:
  // [ui thread] Creates the window on the calling thread.
  HostWindow();
  // [ui thread]
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  plat::Hwnd Handle() const { return hwnd_; }

  // Everything below is [ui thread]; the handlers run on that thread too.
  const std::vector<Report>& MessageArea() const { return reports_; }
  int WindowsOpened() const { return opened_; }
  int WindowsClosed() const { return closed_; }
  // Faults of the protocol seen by the host (a 1028 or 1030 with a buffer it
  // did not lend, a buffer never given back).
  const std::vector<std::string>& ProtocolFaults() const { return faults_; }
  size_t BuffersOnLoan() const { return lent_.size(); }
  // Runs after each text added to the message area (for a view of it).
  std::function<void()> OnMessageAreaChanged;
  // Runs after each report added to the message area, with it (for the run:
  // a power-on notice starts a new run).
  std::function<void(const Report&)> OnReport;

 private:
  // [ui thread] Every message sent to the window; senders on other threads
  // (the instrument's worker) wait until it returns.
  intptr_t OnMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam);

  plat::Hwnd hwnd_ = 0;
  std::map<uintptr_t, std::pair<std::unique_ptr<char16_t[]>, size_t>> lent_;  // address -> buffer, units
  std::vector<Report> reports_;
  std::vector<std::string> faults_;
  int opened_ = 0;
  int closed_ = 0;
};

}  // namespace wb
