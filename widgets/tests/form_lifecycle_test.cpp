// Form life cycle: close requests, freeing from inside events, messages to a
// derived form, help key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plat/window.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

// Every handler named here must be in the table that TBoxForm builds, or loading fails. There is
// no OnCreate, so the logs below start with the first action of the test.
const char* kForm = R"(form Box
  ClientSize = 100 50
  OnCloseQuery = BoxCloseQuery
  OnClose = BoxClose
  OnDestroy = BoxDestroy
end
object Quit TJvTransparentButton
  Parent = Box
  Bounds = 1 1 30 20
  OnClick = QuitClick
end
)";

// A form class as the library writes them: handlers by name, a message map.
class TBoxForm : public TForm {
 public:
  // Both arguments are kept by reference and must outlive the form, which still logs while it is
  // being destroyed. Since canClose is read at each query, a test can change the answer between
  // two calls of Close. Loading happens in this constructor's body, where virtual calls already
  // reach TBoxForm, so the Loaded override below runs; from the base constructor it would not.
  TBoxForm(std::vector<std::string>& log, bool& canClose) : TForm(Application), log_(log), canClose_(canClose) {
    THandlerTable h;
    h.AddCloseQuery("BoxCloseQuery", [this](TObject*, bool& c) {
       log_.push_back("closequery");
       c = canClose_;
     })
        .AddClose("BoxClose", [this](TObject*, TCloseAction& a) {
          log_.push_back("close");
          // This choice is what makes an accepted Close free the form.
          a = TCloseAction::caFree;
        })
        .AddNotify("BoxDestroy", [this](TObject*) { log_.push_back("destroy"); })
        .AddNotify("QuitClick", [this](TObject*) {
          log_.push_back("quit");
          // Close is called from inside the button's own event, so the form may only be marked for
          // freeing here. Destroying it at once would leave the next line writing through a dead
          // object.
          Close();
          log_.push_back("after close");  // the form is still alive here
        });
    LoadFromText(kForm, h);
    SetMessageHandler(1025, [this](TMessage& m) { m.Result = static_cast<intptr_t>(m.WParam) + 1; });
  }
  TJvTransparentButton* Quit = nullptr;

 protected:
  // Runs once the controls exist, so Get can find the button; it would throw if the description
  // had none by that name.
  void Loaded() override { Quit = &Get<TJvTransparentButton>("Quit"); }

 public:
  // Sees each message before the base class does. 1024 is answered here and goes no further; the
  // rest must be passed on, because the handlers set with SetMessageHandler, such as the one for
  // 1025, are run by TForm.
  void WndProc(TMessage& m) override {
    if (m.Msg == 1024) {
      log_.push_back("1024 " + std::to_string(m.WParam));
      m.Result = 7;
      return;
    }
    TForm::WndProc(m);
  }

 private:
  std::vector<std::string>& log_;
  bool& canClose_;
};

// Compares addresses only and never reads through f, so it can be asked about a form that has
// already been freed.
bool Owned(TForm* f) {
  const auto& forms = Application->Forms();
  return std::find(forms.begin(), forms.end(), f) != forms.end();
}

TEST(FormLifecycle, CloseAsksFirstThenClosesAndFrees) {
  std::vector<std::string> log;
  bool canClose = false;
  auto* form = new TBoxForm(log, canClose);
  EXPECT_TRUE(Owned(form));
  EXPECT_EQ(form->Close(), TCloseResult::Refused);
  EXPECT_EQ(log, std::vector<std::string>{"closequery"});
  canClose = true;
  // The second Close asks again instead of remembering the refusal, hence two "closequery"
  // entries. Outside any event the form is freed before Close returns, so form must not be used
  // after this line.
  EXPECT_EQ(form->Close(), TCloseResult::Freed);
  EXPECT_EQ(log, (std::vector<std::string>{"closequery", "closequery", "close", "destroy"}));
  EXPECT_FALSE(Owned(form));
}

TEST(FormLifecycle, AHandlerMayCloseItsOwnForm) {
  std::vector<std::string> log;
  bool canClose = true;
  auto* form = new TBoxForm(log, canClose);
  // Taken beforehand, because the click frees the form and the handle could not be asked for
  // afterwards.
  const plat::Hwnd hwnd = form->Handle();
  ASSERT_NE(form->Quit, nullptr);  // bound before OnCreate
  form->Quit->Click();
  // "destroy" comes after "after close": the freeing waits until the click handler has returned.
  EXPECT_EQ(log, (std::vector<std::string>{"quit", "closequery", "close", "after close", "destroy"}));
  EXPECT_FALSE(Owned(form));
  EXPECT_EQ(plat::SendMessage(hwnd, 1024, 1, 0), 0);  // the window went with the form
}

TEST(FormLifecycle, MessagesReachTheDerivedFormAndItsMessageMap) {
  std::vector<std::string> log;
  bool canClose = true;
  auto* form = new TBoxForm(log, canClose);
  EXPECT_EQ(plat::SendMessage(form->Handle(), 1024, 42, 0), 7);
  // The handler from the message map answers WParam + 1, so 41 gives 42. It writes no log entry,
  // unlike 1024.
  EXPECT_EQ(plat::SendMessage(form->Handle(), 1025, 41, 0), 42);
  EXPECT_EQ(form->Perform(1099), 0);  // no handler
  EXPECT_EQ(log, std::vector<std::string>{"1024 42"});
  form->Free();
}

TEST(FormLifecycle, ReleasedFormGoesAtTheNextMessageProcessing) {
  std::vector<std::string> log;
  bool canClose = true;
  auto* form = new TBoxForm(log, canClose);
  // Release only schedules the freeing, so the form is still listed until messages are processed.
  // It asks nobody: the log shows neither "closequery" nor "close".
  form->Release();
  EXPECT_TRUE(Owned(form));
  Application->ProcessMessages();
  EXPECT_FALSE(Owned(form));
  EXPECT_EQ(log, std::vector<std::string>{"destroy"});
}

TEST(FormLifecycle, ExceptionInAMessageHandlerGoesToTheApplication) {
  std::vector<std::string> log;
  bool canClose = true;
  auto* form = new TBoxForm(log, canClose);
  form->SetMessageHandler(1030, [](TMessage&) { throw std::out_of_range("index 9"); });
  std::string seen;
  // The exception must not leave SendMessage, which returns 0. It arrives here as an exception_ptr
  // and has to be rethrown to read its text.
  Application->OnException = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen = ex.what();
    }
  };
  EXPECT_EQ(plat::SendMessage(form->Handle(), 1030, 0, 0), 0);
  // Application is shared by all tests, and the handler refers to the local variable seen, so it
  // must not stay installed.
  Application->OnException = nullptr;
  EXPECT_EQ(seen, "index 9");
  form->Free();
}

TEST(Screen, CursorIsTheProcessCursor) {
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  EXPECT_EQ(plat::GetCursor(), -11);
  // The cursor belongs to the whole process and would otherwise stay changed for later tests.
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST(StatusBar, AutoHintShowsTheHintOfTheControlUnderTheMouse) {
  auto* form = new TForm(Application);
  form->LoadFromText(R"(form F
  ClientSize = 100 40
end
object Knob TJvDialButton
  Parent = F
  Bounds = 0 0 20 20
  Hint = "Voie Tension I"
  ShowHint = true
end
object Bar TStatusBar
  Parent = F
  Bounds = 0 21 100 19
  Panel = 50 ""
  Panel = 50 ""
  AutoHint = true
end
)",
                     {});
  // No window message is needed: the hover alone puts the control's hint into the first panel.
  form->Get<TJvDialButton>("Knob").HoverMouse();
  EXPECT_EQ(form->Get<TStatusBar>("Bar").PanelText(0), u"Voie Tension I");
  form->Free();
}

}  // namespace
}  // namespace widgets
