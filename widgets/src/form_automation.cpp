// Automation messages: a form's window driven through the headless driving
// calls of its controls.
#include "form_automation.h"

#include <algorithm>
#include <string>

#include "widgets/automation.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

using namespace automation;

// The length comes from the record, so it is clamped before use: a negative NameLength gives an
// empty name and one above kAmNameUnits reads just kAmNameUnits units. The count ends the string,
// not a terminator.
std::u16string NameOf(const TAutomationCall& c) {
  const size_t n = std::clamp<int32_t>(c.NameLength, 0, static_cast<int32_t>(kAmNameUnits));
  return std::u16string(c.Name, n);
}

std::u16string TextOf(const TAutomationCall& c) {
  const size_t n = std::clamp<int32_t>(c.TextLength, 0, static_cast<int32_t>(kAmTextUnits));
  return std::u16string(c.Text, n);
}

// Copies what fits but reports the full length, so AnswerLength above kAmTextUnits tells the
// sender that the text was cut. No terminator is written. The answer overwrites the Text field
// that TextOf reads, so a request must take its input first.
void Answer(TAutomationCall& c, const std::u16string& text) {
  const size_t n = std::min(text.size(), kAmTextUnits);
  std::copy_n(text.begin(), n, c.Text);
  c.AnswerLength = static_cast<int32_t>(text.size());
}

// The first match wins, so the general kinds come last: a form is itself a control and would be
// reported as kKindOtherControl if TControl were tested before it.
int32_t KindOf(const TComponent* c) {
  if (c == nullptr) return kKindNone;
  if (dynamic_cast<const TForm*>(c)) return kKindForm;
  if (dynamic_cast<const TJvTransparentButton*>(c)) return kKindFlatButton;
  if (dynamic_cast<const TCheckBox*>(c)) return kKindCheckBox;
  if (dynamic_cast<const TJvDialButton*>(c)) return kKindDial;
  if (dynamic_cast<const TMaskEdit*>(c)) return kKindMaskEdit;
  if (dynamic_cast<const TJvLED*>(c)) return kKindLamp;
  if (dynamic_cast<const TStatusBar*>(c)) return kKindStatusBar;
  if (dynamic_cast<const TControl*>(c)) return kKindOtherControl;
  return kKindOtherComponent;
}

// A null component fails both casts and gives false, so callers pass the result of FindComponent
// unchecked.
bool Click(TComponent* c) {
  if (auto* b = dynamic_cast<TJvTransparentButton*>(c)) {
    b->Click();
    return true;
  }
  if (auto* box = dynamic_cast<TCheckBox*>(c)) {
    box->Click();
    return true;
  }
  return false;
}

// On false `value` is left alone. Run passes call.Result, already zeroed, so a dial at 0 and a
// component without a state both show Result 0; Status tells them apart.
bool State(const TComponent* c, int32_t& value) {
  if (auto* b = dynamic_cast<const TJvTransparentButton*>(c)) value = b->Down() ? 1 : 0;
  else if (auto* box = dynamic_cast<const TCheckBox*>(c)) value = box->Checked() ? 1 : 0;
  else if (auto* led = dynamic_cast<const TJvLED*>(c)) value = led->Status() ? 1 : 0;
  else if (auto* d = dynamic_cast<const TJvDialButton*>(c)) value = d->Position();
  else return false;
  return true;
}

// "#<digits>": the index of a status panel.
bool PanelIndex(const std::u16string& name, size_t& index) {
  // One to three digits, so the index cannot pass 999 or overflow.
  if (name.size() < 2 || name.size() > 4 || name[0] != u'#') return false;
  index = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < u'0' || name[i] > u'9') return false;
    // For "#12" the index goes from 0 to 1, then to 1 * 10 + 2 = 12.
    index = index * 10 + static_cast<size_t>(name[i] - u'0');
  }
  return true;
}

// A name in panel form is never looked up as a component; it goes to the first status bar among
// the form's components.
bool Text(const TForm& form, const std::u16string& name, std::u16string& text) {
  size_t panel = 0;
  if (PanelIndex(name, panel)) {
    for (TComponent* c : form.Components())
      if (auto* bar = dynamic_cast<TStatusBar*>(c)) {
        text = bar->PanelText(panel);  // throws for a panel the bar lacks
        return true;
      }
    return false;
  }
  const TComponent* c = form.FindComponent(ToUtf8(name));
  // The edit is tested before the general control so that its text is returned, not a caption.
  if (auto* e = dynamic_cast<const TMaskEdit*>(c)) text = e->EditText();
  else if (auto* ctl = dynamic_cast<const TControl*>(c)) text = ctl->Caption();
  else return false;
  return true;
}

// Runs the request; true when it succeeded. May throw (an event handler's
// exception); may free the form (kAmClose) as the caller's scope ends.
bool Run(TForm& form, uint32_t msg, TAutomationCall& call) {
  const std::u16string name = NameOf(call);
  switch (msg) {
    case kAmIdentify:
      Answer(call, FromUtf8(form.Name()));
      call.Result = kKindForm;
      return true;
    case kAmFind:
      call.Result = KindOf(form.FindComponent(ToUtf8(name)));
      // An unknown name leaves kKindNone in Result and reports failure.
      return call.Result != kKindNone;
    case kAmClick:
      return Click(form.FindComponent(ToUtf8(name)));
    case kAmTurn: {
      auto* d = form.Find<TJvDialButton>(ToUtf8(name));
      if (d == nullptr) return false;
      d->TurnTo(call.Value);
      return true;
    }
    case kAmType: {
      auto* e = form.Find<TMaskEdit>(ToUtf8(name));
      if (e == nullptr) return false;
      e->SetSelStart(0);
      e->TypeText(TextOf(call));
      return true;
    }
    case kAmState:
      return State(form.FindComponent(ToUtf8(name)), call.Result);
    case kAmText: {
      std::u16string text;
      // The text is gathered in a local, so a failed lookup leaves the record's Text as the sender
      // wrote it.
      if (!Text(form, name, text)) return false;
      Answer(call, text);
      return true;
    }
    case kAmSavePng: {
      const std::string path = ToUtf8(TextOf(call));
      if (path.empty()) return false;
      form.SaveClientPng(path, call.Value != 0);
      return true;
    }
    case kAmClose: {
      // Close only marks a caFree form as released here, because the caller's scope is still open;
      // the form stays valid until that scope ends. Refused and Kept count as failure.
      const TCloseResult r = form.Close();
      return r == TCloseResult::Freed || r == TCloseResult::Hidden;
    }
    case kAmHelp:
      return form.PressF1();
    default:
      return false;
  }
}

}  // namespace

// A number inside the range that Run has no case for is still answered, with Status 0.
bool IsAutomationMessage(uint32_t msg) { return msg >= kAmFirst && msg <= kAmLast; }

intptr_t AnswerAutomation(TForm& form, uint32_t msg, intptr_t lparam) {
  if (lparam == 0) return 0;
  auto& call = *reinterpret_cast<TAutomationCall*>(lparam);
  call.Status = 0;
  call.Result = 0;
  call.AnswerLength = 0;
  try {
    // An exception skips this assignment and is not passed on; the sender learns of it through
    // Status alone, since the return value is the same for success and failure.
    call.Status = Run(form, msg, call) ? 1 : 0;
  } catch (...) {
    call.Status = 0;
  }
  return kAutomationAnswered;
}

}  // namespace widgets
