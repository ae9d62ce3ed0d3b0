// The instrument window as the workbench drives it: a user's clicks, turns
// and typing, sent to the window as automation messages
// (widgets/automation.h) with plat::SendMessage. The workbench loads the
// product library itself and needs none of its code to reach the window.
//
// Finding the window: ChangeCompo opens it without telling its handle, and
// the platform has no list of windows. The workbench creates a window of its
// own just before and just after ChangeCompo; the POSIX platform hands out
// window handles in increasing order, so the windows created by ChangeCompo
// lie between the two, and the form among them is the one that answers the
// identify message (the newest, if several do). Where handles are not
// ordered (the Win32 platform, which does not build the instrument window
// today) this finds nothing and the run stops with "the instrument window
// did not open"; a window list from the platform would lift that.
//
// Every member is [ui thread]: the thread that opened the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/types.h"

namespace wb {

// [ui thread] The windows the calling thread owns now: taken before a call
// that may open a window, so that the window can be found after it.
std::vector<plat::Hwnd> WindowsOfThisThread();

// [ui thread] A form window of the calling thread that is not in `before`
// (it answers the automation protocol's identify request), or 0.
plat::Hwnd FormCreatedSince(const std::vector<plat::Hwnd>& before);

// Whether `msg` is one of the automation messages (the workbench's own
// sends, not the library's).
bool IsAutomationMessage(uint32_t msg);

class InstrumentPanel {
 public:
  void SetForm(plat::Hwnd form) { form_ = form; }
  plat::Hwnd Form() const { return form_; }

  bool Click(const char* control) const;
  bool Turn(const char* control, int position) const;
  bool Type(const char* control, const std::u16string& keys) const;
  // Down, Checked, Status or position; nothing for a missing control.
  std::optional<int> State(const char* control) const;
  // Caption or text; "#0" / "#1" for the status panels; empty when missing.
  std::u16string Text(const char* control) const;
  bool SavePng(const std::string& path) const;
  // The close box; true when the window closed.
  bool Close() const;
  // Runs the messages waiting for this thread's windows.
  void ProcessMessages() const;

 private:
  plat::Hwnd form_ = 0;
};

}  // namespace wb
