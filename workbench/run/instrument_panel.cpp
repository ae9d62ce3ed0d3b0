/*
 * Drives the instrument window by automation messages and finds that window among those of the
 * calling thread. The panel's control methods go through Send, which packs the control name, value
 * and text into one call block, sends it and reads the answer from the same block. SetForm must
 * supply the handle first, since with handle 0 Send fails without sending.
 */
#include "workbench/run/instrument_panel.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "plat/thread.h"
#include "plat/window.h"
#include "widgets/automation.h"
#include "workbench/cli/utf.h"

namespace wb {
namespace {

namespace am = widgets::automation;

struct Answer {
  bool ok = false;  // the form answered and succeeded
  int32_t result = 0;
  std::u16string text;
};

Answer Send(plat::Hwnd form, uint32_t msg, const char* control, int32_t value = 0, const std::u16string& text = {}) {
  Answer a;
  if (form == 0) return a;
  const std::u16string name = control != nullptr ? ToUtf16(control) : std::u16string();
  // An overlong name or text is refused, not cut, because both are copied into arrays of fixed
  // size.
  if (name.size() > am::kAmNameUnits || text.size() > am::kAmTextUnits) return a;
  auto call = std::make_unique<am::TAutomationCall>();  // 2 KB: not on the stack
  call->NameLength = static_cast<int32_t>(name.size());
  std::copy(name.begin(), name.end(), call->Name);
  call->Value = value;
  call->TextLength = static_cast<int32_t>(text.size());
  std::copy(text.begin(), text.end(), call->Text);
  // The form writes its answer into this block, so the block must outlive the send. With another
  // return value the answer is not read and ok stays false.
  if (plat::SendMessage(form, msg, 0, reinterpret_cast<intptr_t>(call.get())) != am::kAutomationAnswered) return a;
  a.ok = call->Status == 1;
  a.result = call->Result;
  // The reported length is clamped so that the copy stays within Text.
  const size_t n = static_cast<size_t>(std::clamp<int32_t>(call->AnswerLength, 0, static_cast<int32_t>(am::kAmTextUnits)));
  a.text.assign(call->Text, n);
  return a;
}

}  // namespace

std::vector<plat::Hwnd> WindowsOfThisThread() { return plat::ThreadWindows(plat::Thread::CurrentThreadId()); }

plat::Hwnd FormCreatedSince(const std::vector<plat::Hwnd>& before) {
  std::vector<plat::Hwnd> now = WindowsOfThisThread();
  std::sort(now.begin(), now.end());
  std::vector<plat::Hwnd> old = before;
  std::sort(old.begin(), old.end());
  std::vector<plat::Hwnd> created;
  // set_difference needs both lists sorted. With old {4, 7} and now {4, 7, 9, 12} it yields {9,
  // 12}, and the lowest handle that answers the identify request is returned.
  std::set_difference(now.begin(), now.end(), old.begin(), old.end(), std::back_inserter(created));
  for (plat::Hwnd h : created)
    if (Send(h, am::kAmIdentify, nullptr).ok) return h;
  return 0;
}

bool IsAutomationMessage(uint32_t msg) { return msg >= am::kAmFirst && msg <= am::kAmLast; }

bool InstrumentPanel::Click(const char* control) const { return Send(form_, am::kAmClick, control).ok; }

bool InstrumentPanel::Turn(const char* control, int position) const {
  return Send(form_, am::kAmTurn, control, position).ok;
}

bool InstrumentPanel::Type(const char* control, const std::u16string& keys) const {
  return Send(form_, am::kAmType, control, 0, keys).ok;
}

std::optional<int> InstrumentPanel::State(const char* control) const {
  const Answer a = Send(form_, am::kAmState, control);
  // Nothing is kept apart from 0, which is a valid state or position.
  if (!a.ok) return std::nullopt;
  return a.result;
}

std::u16string InstrumentPanel::Text(const char* control) const { return Send(form_, am::kAmText, control).text; }

bool InstrumentPanel::SavePng(const std::string& path) const {
  return Send(form_, am::kAmSavePng, nullptr, 1, ToUtf16(path)).ok;
}

bool InstrumentPanel::Close() const { return Send(form_, am::kAmClose, nullptr).ok; }

void InstrumentPanel::ProcessMessages() const { plat::ProcessPendingMessages(); }

}  // namespace wb
