// Automation messages sent from another thread run on the form's thread
// while it handles its messages, and answer as from the form's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "automation_form.h"

namespace widgets {
namespace {

using namespace automation;
using testing_support::AutomationAnswer;
using testing_support::SendAutomation;
using testing_support::TAutoForm;

TEST(FormAutomationThreads, AWorkerDrivesTheFormOnItsThreadAndClosesIt) {
  std::vector<std::string> log;  // written by the form's events: this thread
  auto* form = new TAutoForm(log, testing_support::kAutomationFormWithoutLabel);
  const plat::Hwnd hwnd = form->Handle();
  std::atomic<bool> done{false};
  AutomationAnswer id, click, state, turn, text, close;  // read after join
  std::thread worker([&] {
    id = SendAutomation(hwnd, kAmIdentify, u"");
    click = SendAutomation(hwnd, kAmClick, u"Power");
    state = SendAutomation(hwnd, kAmState, u"Power");
    turn = SendAutomation(hwnd, kAmTurn, u"Knob", 2);
    text = SendAutomation(hwnd, kAmText, u"#0");
    close = SendAutomation(hwnd, kAmClose, u"");
    done = true;
  });
  plat::RunMessageLoop([&] { return !done.load(); });
  worker.join();
  Application->ProcessMessages();

  EXPECT_EQ(id.text, u"Auto");
  EXPECT_EQ(click.status, 1);
  EXPECT_EQ(state.result, 1);
  EXPECT_EQ(turn.status, 1);
  EXPECT_EQ(text.text, u"Ready");
  EXPECT_EQ(close.status, 1);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_EQ(log, (std::vector<std::string>{"power", "change 2", "mouseup", "close"}));
}

}  // namespace
}  // namespace widgets
