// A form driven only through its window's automation messages: every request
// runs the control's user action and events, failures come back as a failed
// answer, never as an exception.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "automation_form.h"

namespace widgets {
namespace {

using namespace automation;
using testing_support::SendAutomation;
using testing_support::TAutoForm;

// Each test gets its own form, log and window handle. The form's events write to log, which
// belongs to the fixture and so can still be read after the form is gone. Requests go through hwnd
// and name a control by its text, as a caller without any pointer into the form would do.
class FormAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TAutoForm(log);
    hwnd = form->Handle();
  }
  // A test may close the form, which also frees it and leaves the form pointer dangling. The
  // window handle is asked instead, because it can be checked without touching the form.
  void TearDown() override {
    if (plat::IsWindow(hwnd)) form->Free();
  }
  std::vector<std::string> log;
  TAutoForm* form = nullptr;
  plat::Hwnd hwnd = 0;
};

TEST_F(FormAutomation, IdentifyAndFindTellNamesAndKinds) {
  const auto id = SendAutomation(hwnd, kAmIdentify, u"");
  EXPECT_EQ(id.sent, kAutomationAnswered);
  EXPECT_EQ(id.status, 1);
  EXPECT_EQ(id.result, kKindForm);
  EXPECT_EQ(id.text, u"Auto");

  const struct {
    const char16_t* name;
    int32_t kind;
  } cases[] = {{u"Auto", kKindForm},         {u"Power", kKindFlatButton}, {u"Logs", kKindCheckBox},
               {u"Knob", kKindDial},         {u"EndTime", kKindMaskEdit}, {u"Lamp", kKindLamp},
               {u"Status", kKindStatusBar},  {u"Value", kKindOtherControl}, {u"Missing", kKindNone}};
  // Value is a label: it is found and so has status 1, but its kind is kKindOtherControl. Only the
  // absent name gives status 0, so the status tells "no special kind" from "no such control".
  for (const auto& c : cases) {
    const auto a = SendAutomation(hwnd, kAmFind, c.name);
    EXPECT_EQ(a.result, c.kind) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(a.status, c.kind != kKindNone ? 1 : 0);
  }
}

TEST_F(FormAutomation, ClickTurnAndTypeActAsTheUserAndStateReadsBack) {
  EXPECT_EQ(SendAutomation(hwnd, kAmClick, u"Power").status, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmState, u"Power").result, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmClick, u"Logs").status, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmState, u"Logs").result, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmTurn, u"Knob", 8).status, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmState, u"Knob").result, 8);
  const auto lamp = SendAutomation(hwnd, kAmState, u"Lamp");
  EXPECT_EQ(lamp.status, 1);
  EXPECT_EQ(lamp.result, 0);
  // Only Power and Knob leave entries: the click on Logs and the state requests add none. One turn
  // gives two, the change and then the mouse release, just as a user's drag would end.
  EXPECT_EQ(log, (std::vector<std::string>{"power", "change 8", "mouseup"}));

  // The typed text holds digits only, and the mask supplies the colons: 00 00 01 500000 reads back
  // as 00:00:01:500000.
  EXPECT_EQ(SendAutomation(hwnd, kAmType, u"EndTime", 0, u"000001500000").status, 1);
  EXPECT_EQ(SendAutomation(hwnd, kAmText, u"EndTime").text, u"00:00:01:500000");
}

TEST_F(FormAutomation, TextGivesCaptionsStatusPanelsAndTheWindowCaption) {
  form->Get<TStatusBar>("Status").SetPanelText(1, u"Étape 3");
  EXPECT_EQ(SendAutomation(hwnd, kAmText, u"Auto").text, u"Auto window");
  EXPECT_EQ(SendAutomation(hwnd, kAmText, u"Power").text, u"Off");
  // A name of the form "#n" means a status panel counted from zero, so "#1" reads what
  // SetPanelText(1, ...) wrote above.
  EXPECT_EQ(SendAutomation(hwnd, kAmText, u"#0").text, u"Ready");
  EXPECT_EQ(SendAutomation(hwnd, kAmText, u"#1").text, u"Étape 3");
  // A text longer than the buffer: its full length, its start.
  form->Get<TLabel>("Value").SetCaption(std::u16string(kAmTextUnits + 10, u'x'));
  // Cutting the text is no failure: from kAmTextUnits + 10 units the answer keeps kAmTextUnits,
  // and the status stays 1.
  const auto longText = SendAutomation(hwnd, kAmText, u"Value");
  EXPECT_EQ(longText.status, 1);
  EXPECT_EQ(longText.text.size(), kAmTextUnits);
}

TEST_F(FormAutomation, FailuresAreAnswersNotExceptions) {
  // The rows cover an absent name, a request that does not suit the control's kind (clicking a
  // dial, turning a button, typing into a check box, the state of a label), a panel index past the
  // end and an empty file path.
  const struct {
    uint32_t msg;
    const char16_t* name;
  } cases[] = {{kAmClick, u"Missing"}, {kAmClick, u"Knob"},   {kAmTurn, u"Power"}, {kAmType, u"Logs"},
               {kAmState, u"Value"},   {kAmText, u"#7"},      {kAmText, u"Missing"}, {kAmSavePng, u""}};
  for (const auto& c : cases) {
    const auto a = SendAutomation(hwnd, c.msg, c.name);
    // The two values differ in meaning: sent tells that a form took the request, status whether
    // the action succeeded. A failed action must still count as answered.
    EXPECT_EQ(a.sent, kAutomationAnswered);
    EXPECT_EQ(a.status, 0) << std::hex << c.msg;
  }
  // Here the control and the request are right, but the click's event throws. The exception has to
  // end as status 0 and not pass through the send.
  form->throwOnPower = true;
  EXPECT_EQ(SendAutomation(hwnd, kAmClick, u"Power").status, 0);
  // A message without its record, and one to a window that is no form.
  EXPECT_EQ(plat::SendMessage(hwnd, kAmIdentify, 0, 0), 0);
  // This window's procedure returns 0 for everything, so sent lacks kAutomationAnswered and the
  // caller can tell that no form is there.
  const plat::Hwnd plain = plat::CreateWindow([](uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; });
  EXPECT_EQ(SendAutomation(plain, kAmIdentify, u"").sent, 0);
  plat::DestroyWindow(plain);
}

TEST_F(FormAutomation, AutomationComesBeforeTheFormsOwnMessageHandlers) {
  bool reached = false;
  // The handler is registered for the very message that is sent. It stays unreached while the
  // click still succeeds, so a form's own message numbers cannot take over an automation request.
  form->SetMessageHandler(kAmClick, [&](TMessage&) { reached = true; });
  EXPECT_EQ(SendAutomation(hwnd, kAmClick, u"Power").status, 1);
  EXPECT_FALSE(reached);
}

TEST_F(FormAutomation, SavePngHelpAndCloseBox) {
  const std::string path = (std::filesystem::temp_directory_path() / "widgets_automation_test.png").string();
  // A picture left by an earlier run would let the size check pass without a new file being
  // written.
  std::filesystem::remove(path);
  std::u16string path16(path.begin(), path.end());
  EXPECT_EQ(SendAutomation(hwnd, kAmSavePng, u"", 1, path16).status, 1);
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);

  EXPECT_EQ(SendAutomation(hwnd, kAmHelp, u"").status, 1);
  // The close box frees the form before the send returns.
  EXPECT_EQ(SendAutomation(hwnd, kAmClose, u"").status, 1);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_EQ(log, (std::vector<std::string>{"help 7", "close"}));
}

}  // namespace
}  // namespace widgets
