// Repaint requests of a form: one per batch of changes, none for settings
// that leave the picture as it is, none while the form is being freed.
#include <gtest/gtest.h>

#include "widgets/widgets.h"

namespace widgets {
namespace {

// One control for each way the tests change the picture: a caption, a lamp's state and an image's
// pixels. The starting values matter, since a test that sets them again expects no repaint.
const char* kReadoutForm = R"(form Readout
  ClientSize = 120 60
  Color = #808080
end
object Value TLabel
  Parent = Readout
  Bounds = 4 4 10 13
  Caption = "0 A"
end
object Lamp TJvLED
  Parent = Readout
  Bounds = 60 4
end
object Trace TImage
  Parent = Readout
  Bounds = 80 4 20 20
end
)";

class RepaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->LoadFromText(kReadoutForm, {});
    // The handler is installed after loading, and MarkPainted then clears whatever loading left
    // pending, so each test starts with a painted form and a count of zero.
    form->SetRepaintHandler([this] { ++requests; });
    form->MarkPainted();
  }
  void TearDown() override {
    if (form) form->Free();
  }
  TForm* form = nullptr;
  int requests = 0;
};

TEST_F(RepaintTest, ManyChangesBetweenTwoPaintsAskForOneRepaint) {
  EXPECT_FALSE(form->NeedsRepaint());
  auto& value = form->Get<TLabel>("Value");
  // The digit changes at each step, from -000.5mA to -009.5mA and round again, so every caption is
  // a real change and none is skipped as equal.
  for (int i = 0; i < 50; ++i) value.SetCaption(u"-00" + std::u16string(1, char16_t(u'0' + i % 10)) + u".5mA");
  form->Get<TJvLED>("Lamp").SetStatus(true);
  EXPECT_TRUE(form->NeedsRepaint());
  // The first change asks, and the others find that request still open.
  EXPECT_EQ(requests, 1);

  // Painting closes the batch. Without this call the pixel drawn next would join the open request
  // and the count would stay at 1.
  form->MarkPainted();
  form->Get<TImage>("Trace").Canvas()->SetPixel(1, 1, clWhite);
  EXPECT_EQ(requests, 2);
}

TEST_F(RepaintTest, SettingsThatChangeNothingAskForNoRepaint) {
  auto& value = form->Get<TLabel>("Value");
  value.SetColor(value.Color());
  value.SetVisible(true);
  form->Get<TJvLED>("Lamp").SetStatus(false);
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(form->NeedsRepaint());
  // Changes of every kind of control the picture shows.
  const std::function<void()> changes[] = {
      [&] { value.SetCaption(u"1 A"); },
      [&] { value.SetLeft(6); },
      [&] { form->Get<TJvLED>("Lamp").SetColorOn(clRed); },
      [&] { form->Get<TImage>("Trace").Picture() = TBitmap(20, 20, clBlack); },
      [&] { form->SetCaption(u"Readout 2"); },
  };
  for (const auto& change : changes) {
    // Each change needs a freshly painted form, or only the first one would raise the count.
    form->MarkPainted();
    const int before = requests;
    change();
    EXPECT_EQ(requests, before + 1);
  }
}

TEST_F(RepaintTest, FreeingTheFormAsksForNothing) {
  form->Free();
  // Keeps TearDown from freeing the form a second time.
  form = nullptr;
  EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace widgets
