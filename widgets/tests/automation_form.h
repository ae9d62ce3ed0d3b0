// A small form driven only through the automation messages of its window,
// and the sender's side of those messages, shared by the automation tests.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "plat/window.h"
#include "widgets/automation.h"
#include "widgets/widgets.h"

namespace widgets::testing_support {

// Without a label: no text is measured when it is built, so the font stack
// starts no thread of its own (the thread tests check only our threads).
inline const std::string kAutomationFormWithoutLabel = R"(form Auto
  Caption = "Auto window"
  ClientSize = 200 120
  HelpContext = 7
  OnClose = AutoClose
  OnHelp = AutoHelp
end
object Power TJvTransparentButton
  Parent = Auto
  Bounds = 60 60 35 25
  Caption = "Off"
  GroupIndex = 1
  AllowAllUp = true
  OnClick = PowerClick
end
object Logs TCheckBox
  Parent = Auto
  Bounds = 8 70 41 17
  Caption = "log"
end
object Knob TJvDialButton
  Parent = Auto
  Min = 0
  Max = 10
  Position = 5
  Bounds = 10 14 53 53
  OnChange = KnobChange
  OnMouseUp = KnobMouseUp
end
object Lamp TJvLED
  Parent = Auto
  Bounds = 70 20
end
object EndTime TMaskEdit
  Parent = Auto
  Bounds = 2 40 96 24
  EditMask = "99:99:99:999999;1;0"
  Text = "  :  :  :      "
  MaxLength = 15
end
object Status TStatusBar
  Parent = Auto
  Bounds = 0 101 200 19
  Panel = 120 "Ready"
  Panel = 400 ""
end
)";
inline const std::string kAutomationForm = kAutomationFormWithoutLabel + R"(object Value TLabel
  Parent = Auto
  Bounds = 4 90 6 13
  Caption = "0"
end
)";

// The form: its events write a log; the power button throws on demand; the
// close box frees it.
class TAutoForm : public TForm {
 public:
  explicit TAutoForm(std::vector<std::string>& log, const std::string& description = kAutomationForm)
      : TForm(Application), log_(log) {
    THandlerTable h;
    h.AddNotify("PowerClick", [this](TObject*) {
       log_.push_back("power");
       if (throwOnPower) throw std::runtime_error("power failed");
     })
        .AddNotify("KnobChange", [this](TObject*) { log_.push_back("change " + std::to_string(Get<TJvDialButton>("Knob").Position())); })
        .AddMouse("KnobMouseUp", [this](TObject*, TMouseButton, TShiftState, int, int) { log_.push_back("mouseup"); })
        .AddClose("AutoClose", [this](TObject*, TCloseAction& a) {
          log_.push_back("close");
          a = TCloseAction::caFree;
        })
        .AddHelp("AutoHelp", [this](uint16_t, intptr_t data, bool&) {
          log_.push_back("help " + std::to_string(data));
          return true;
        });
    LoadFromText(description, h);
  }
  bool throwOnPower = false;

 private:
  std::vector<std::string>& log_;
};

// The sender's side: one request, its answer.
struct AutomationAnswer {
  intptr_t sent = 0;  // what SendMessage returned
  int32_t status = 0;
  int32_t result = 0;
  std::u16string text;
};

inline AutomationAnswer SendAutomation(plat::Hwnd hwnd, uint32_t msg, const std::u16string& name,
                                       int32_t value = 0, const std::u16string& text = {}) {
  using namespace automation;
  auto call = std::make_unique<TAutomationCall>();
  call->NameLength = static_cast<int32_t>(std::min(name.size(), kAmNameUnits));
  std::copy_n(name.begin(), call->NameLength, call->Name);
  call->Value = value;
  call->TextLength = static_cast<int32_t>(std::min(text.size(), kAmTextUnits));
  std::copy_n(text.begin(), call->TextLength, call->Text);
  call->Status = -1;
  AutomationAnswer a;
  a.sent = plat::SendMessage(hwnd, msg, 0, reinterpret_cast<intptr_t>(call.get()));
  a.status = call->Status;
  a.result = call->Result;
  a.text.assign(call->Text, static_cast<size_t>(std::clamp<int32_t>(call->AnswerLength, 0, kAmTextUnits)));
  return a;
}

}  // namespace widgets::testing_support
