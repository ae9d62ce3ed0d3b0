// Building forms from descriptions: what a good description gives, and the
// errors of bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_form.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

using testing_support::kSampleForm;

// The handlers keep a reference to log, so it must outlive any form loaded with this table:
// "destroy" is written as late as Free. The keys are the names that the description's event lines
// use, and the Add call chosen fixes the signature under which a name can be bound.
THandlerTable SampleHandlers(std::vector<std::string>& log) {
  THandlerTable h;
  h.AddNotify("SampleCreate", [&log](TObject*) { log.push_back("create"); })
      .AddCloseQuery("SampleCloseQuery", [&log](TObject*, bool&) { log.push_back("closequery"); })
      .AddClose("SampleClose", [&log](TObject*, TCloseAction& a) {
        log.push_back("close");
        a = TCloseAction::caFree;
      })
      .AddNotify("SampleDestroy", [&log](TObject*) { log.push_back("destroy"); })
      .AddHelp("SampleHelp", [&log](uint16_t cmd, intptr_t data, bool& callHelp) {
        log.push_back("help " + std::to_string(cmd) + " " + std::to_string(data));
        // Clearing callHelp and returning false ends the help request here, which is why PressF1
        // returns false in the test below.
        callHelp = false;
        return false;
      })
      .AddMouse("KnobMouseUp", [&log](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("knobup"); })
      .AddNotify("PowerClick", [&log](TObject*) { log.push_back("power"); });
  return h;
}

TEST(FormDescription, BuildsEveryKindWithParentsSettingsAndEvents) {
  std::vector<std::string> log;
  auto* form = new TForm(Application);
  // This handler is set before loading and must be replaced by the one that the description names;
  // the log then holds "create" alone.
  form->OnCreate = [&](TObject*) { log.push_back("not from the description"); };
  form->LoadFromText(kSampleForm, SampleHandlers(log));
  EXPECT_EQ(log, std::vector<std::string>{"create"});

  EXPECT_EQ(form->Name(), "Sample");
  EXPECT_EQ(form->Caption(), u"Sample");
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 120);
  EXPECT_EQ(form->BorderStyle(), TBorderStyle::bsDialog);
  EXPECT_TRUE(form->HasSystemMenu());
  EXPECT_FALSE(form->HasMaximizeBox());
  EXPECT_TRUE(form->StayOnTop());
  EXPECT_EQ(form->HelpContext(), 15);

  auto& box = form->Get<TGroupBox>("Box");
  auto& knob = form->Get<TJvDialButton>("Knob");
  EXPECT_EQ(knob.Parent(), &box);
  EXPECT_EQ(knob.Position(), 5);
  EXPECT_EQ(knob.Max(), 10);
  EXPECT_EQ(knob.Color(), clMaroon);
  // The origin is counted from the form's client area, not from the parent: the box stands at 100,
  // 0, so a knob 10 to the right inside it starts at 110.
  EXPECT_EQ(knob.ClientOriginX(), 110);
  EXPECT_EQ(knob.ClientOriginY(), 14);
  EXPECT_EQ(form->Get<TJvLED>("Lamp").Width(), 17);

  auto& power = form->Get<TJvTransparentButton>("Power");
  EXPECT_TRUE(power.Down());  // applied after GroupIndex although written first
  EXPECT_EQ(power.Font().Color, clWhite);  // inherited from the form
  EXPECT_EQ(form->Get<TLabel>("Value").Font().Color, clYellow);
  EXPECT_EQ(form->Get<TLabel>("Value").Font().Name, "MS Sans Serif");
  EXPECT_EQ(form->Get<TCheckBox>("Logs").Color(), clSilver);  // parent's colour

  auto& edit = form->Get<TMaskEdit>("EndTime");
  EXPECT_EQ(edit.Text(), u"00:00:00:000000");
  EXPECT_EQ(edit.Font().PixelHeight(), 13);
  // Both sides are compared as pointers, so this alone would also hold for two nulls. Reading
  // Items through the pointer below needs a real menu, one that exists and is empty.
  EXPECT_EQ(edit.PopupMenu(), form->Find<TPopupMenu>("Nothing"));
  EXPECT_EQ(edit.RightClick(), form->Find<TPopupMenu>("Nothing"));
  EXPECT_TRUE(edit.RightClick()->Items().empty());

  auto& status = form->Get<TStatusBar>("Status");
  ASSERT_EQ(status.Panels().size(), 2u);
  EXPECT_EQ(status.PanelText(0), u"Ready");
  EXPECT_EQ(status.Panels()[1].Width, 400);
  // Two panels have the indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(status.PanelText(2), std::out_of_range);

  // Kind checks of the lookups.
  EXPECT_EQ(form->Find<TLabel>("Knob"), nullptr);
  // The lookups fail in different ways: Find gives null, here for a control of another kind, while
  // Get returns a reference and has to throw.
  EXPECT_THROW(form->Get<TLabel>("Missing"), std::runtime_error);

  // Bound events run.
  knob.TurnTo(7);
  // The button was loaded in the down state, so this click releases it.
  power.Click();
  EXPECT_FALSE(power.Down());
  EXPECT_TRUE(form->PressF1() == false);
  // The help entry carries the command 1 and, as its data, the form's HelpContext of 15.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "knobup", "power", "help 1 15"}));
  form->Free();
  EXPECT_EQ(log.back(), "destroy");
}

// One bad description and the error it must give. The line counts from 1 within the text, and is 0
// where no single line is at fault, as in a description without a form block. The fragment is
// matched anywhere in the message, so the rest of the wording may change.
struct ErrorCase {
  const char* what;
  std::string text;
  int line;
  const char* fragment;
};

class FormDescriptionErrors : public testing::TestWithParam<ErrorCase> {};

// Loads one bad description and compares the error's line and message. Only FormDescriptionError
// is caught, so an exception of any other type fails the test. A failed load leaves the form
// object to its creator, which is why the test frees it.
TEST_P(FormDescriptionErrors, StopLoadingWithAClearMessage) {
  const ErrorCase& c = GetParam();
  std::vector<std::string> log;
  auto* form = new TForm(Application);
  try {
    form->LoadFromText(c.text, SampleHandlers(log));
    ADD_FAILURE() << c.what << ": loaded";
  } catch (const FormDescriptionError& e) {
    EXPECT_EQ(e.Line(), c.line) << c.what << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.what << ": " << e.what();
  }
  EXPECT_TRUE(log.empty()) << c.what << ": OnCreate ran";
  form->Free();
}

const std::string kHead = "form F\n  ClientSize = 10 10\nend\n";  // lines 1-3

INSTANTIATE_TEST_SUITE_P(
    Cases, FormDescriptionErrors,
    testing::Values(
        ErrorCase{"unknown kind", kHead + "object A TSlider\n  Parent = F\nend\n", 4, "unknown kind \"TSlider\""},
        ErrorCase{"missing parent", kHead + "object A TLabel\n  Parent = Box\nend\n", 5,
                  "parent \"Box\" of A is not defined"},
        ErrorCase{"parent defined later", kHead + "object A TLabel\n  Parent = B\nend\nobject B TPanel\n  Parent = F\nend\n",
                  5, "parent \"B\""},
        ErrorCase{"parent is no container",
                  kHead + "object L TLabel\n  Parent = F\nend\nobject A TLabel\n  Parent = L\nend\n", 8,
                  "cannot hold controls"},
        ErrorCase{"no parent", kHead + "object A TLabel\n  Caption = \"x\"\nend\n", 4, "A has no Parent"},
        ErrorCase{"unbound handler", kHead + "object A TJvTransparentButton\n  Parent = F\n  OnClick = AMClick\nend\n",
                  6, "handler \"AMClick\" is not registered"},
        ErrorCase{"handler of another signature",
                  kHead + "object A TJvDialButton\n  Parent = F\n  OnMouseUp = PowerClick\nend\n", 6,
                  "another signature"},
        ErrorCase{"unknown property", kHead + "object A TJvLED\n  Parent = F\n  Position = 3\nend\n", 6,
                  "unknown property \"Position\" for TJvLED A"},
        ErrorCase{"repeated property", kHead + "object A TLabel\n  Parent = F\n  Left = 1\n  Left = 2\nend\n", 7,
                  "given twice"},
        ErrorCase{"bad colour", kHead + "object A TLabel\n  Parent = F\n  Color = red\nend\n", 6, "#RRGGBB"},
        ErrorCase{"bad integer", kHead + "object A TLabel\n  Parent = F\n  Left = 1x\nend\n", 6, "integer"},
        ErrorCase{"bad text", kHead + "object A TLabel\n  Parent = F\n  Caption = Off\nend\n", 6, "quoted"},
        ErrorCase{"bad mask", kHead + "object A TMaskEdit\n  Parent = F\n  EditMask = \"99;7\"\nend\n", 6,
                  "EditMask"},
        ErrorCase{"popup menu of another kind",
                  kHead + "object A TLabel\n  Parent = F\n  PopupMenu = F\nend\n", 6, "not a popup menu"},
        ErrorCase{"duplicate name", kHead + "object F TLabel\n  Parent = F\nend\n", 4, "duplicate name"},
        ErrorCase{"block without end", kHead + "object A TLabel\n  Parent = F\n", 4, "no \"end\""},
        ErrorCase{"line outside a block", kHead + "Caption = \"x\"\n", 4, "outside a block"},
        ErrorCase{"no form block", "object A TLabel\nend\n", 1, "before the form block"},
        ErrorCase{"empty description", "# nothing\n", 0, "no form block"},
        ErrorCase{"not key = value", kHead + "object A TLabel\n  Parent F\nend\n", 5, "expected"}));

TEST(FormDescription, StateSetWhileLoadingFiresNoBoundEvent) {
  int changes = 0;
  THandlerTable h;
  h.AddNotify("Changed", [&](TObject*) { ++changes; });
  auto* form = new TForm(Application);
  // The event lines stand before the state lines on purpose: even with the handler named first,
  // setting Position and Checked during loading must not call it.
  form->LoadFromText(kHead +
                         "object D TJvDialButton\n  Parent = F\n  OnChange = Changed\n  Max = 26\n  Position = 12\nend\n"
                         "object C TCheckBox\n  Parent = F\n  OnClick = Changed\n  Checked = true\nend\n",
                     h);
  EXPECT_EQ(form->Get<TJvDialButton>("D").Position(), 12);
  EXPECT_TRUE(form->Get<TCheckBox>("C").Checked());
  EXPECT_EQ(changes, 0);
  // Moving from 12 to 13 after loading does fire the event, which shows that the handler was bound
  // and only kept quiet while loading.
  form->Get<TJvDialButton>("D").SetPosition(13);
  EXPECT_EQ(changes, 1);
  form->Free();
}

TEST(FormDescription, MissingPictureIsAnError) {
  auto* form = new TForm(Application);
  // An empty handler table is enough, as this description names no events. The picture is looked
  // up while loading, so the unknown name fails here and not at the first paint.
  EXPECT_THROW(form->LoadFromText(kHead + "object I TImage\n  Parent = F\n  Picture = NOSUCH\nend\n", {}),
               std::runtime_error);
  form->Free();
}

}  // namespace
}  // namespace widgets
