// The picture of a form against the reference picture of the Cairo
// backend (tests/data/sample_form_reference.png, made on Linux): pictures,
// backgrounds, frames, lamps and knobs (antialiased edges included) are the
// same pixel for pixel on every system; text depends on
// the fonts installed, so a text region only has to carry about as much ink
// (between a third and three times as many pixels off its background).
// With WIDGETS_WRITE_REFERENCE=<file> set, the test writes this system's
// picture there instead (how the reference is made, on Linux).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "widgets/draw/png_file.h"
#include "sample_form.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

TForm* OpenSample() {
  auto* form = new TForm(Application);
  form->LoadFromText(testing_support::kSampleForm,
                     THandlerTable{}
                         .AddNotify("SampleCreate", [](TObject*) {})
                         .AddCloseQuery("SampleCloseQuery", [](TObject*, bool&) {})
                         .AddClose("SampleClose", [](TObject*, TCloseAction&) {})
                         .AddNotify("SampleDestroy", [](TObject*) {})
                         .AddHelp("SampleHelp", [](uint16_t, intptr_t, bool&) { return false; })
                         .AddMouse("KnobMouseUp", [](TObject*, TMouseButton, TShiftState, int, int) {})
                         .AddNotify("PowerClick", [](TObject*) {}));
  form->Get<TJvLED>("Lamp").SetStatus(true);
  auto& trace = form->Get<TImage>("Trace");
  trace.Picture() = TBitmap(40, 40, clBlack);
  trace.Canvas()->Pen().Color = clWhite;
  trace.Canvas()->MoveTo(0, 30);
  for (int x = 1; x < 40; ++x) trace.Canvas()->LineTo(x, 20 + static_cast<int>(10 * std::sin(x / 4.0)));
  form->Get<TStatusBar>("Status").SetPanelText(1, u"1,25 mA");
  return form;
}

int LargestChannelDifference(TColor a, TColor b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

int InkPixels(const TBitmap& b, TRect r, TColor background) {
  int n = 0;
  for (int y = r.Top; y < r.Top + r.Height; ++y)
    for (int x = r.Left; x < r.Left + r.Width; ++x)
      if (b.Pixel(x, y) != background) ++n;
  return n;
}

TEST(SystemPicture, MatchesTheCairoReferenceOutsideTextAndCarriesAsMuchText) {
  TForm* form = OpenSample();
  const TBitmap pic = form->RenderClient(false);
  form->Free();
  if (const char* out = std::getenv("WIDGETS_WRITE_REFERENCE")) {
    draw::WritePng(out, pic);
    GTEST_SKIP() << "reference written to " << out;
  }
  const TBitmap ref = draw::ReadPng("widgets_sample_reference.png");
  ASSERT_FALSE(ref.Empty()) << "reference picture missing from the working folder (the test programs' folder)";
  ASSERT_EQ(pic.Width(), ref.Width());
  ASSERT_EQ(pic.Height(), ref.Height());

  // Regions without text, client coordinates: exact.
  struct Region {
    const char* name;
    TRect r;
  };
  const Region shapes[] = {
      {"trace picture", {1, 1, 40, 40}},
      {"form background", {42, 1, 56, 58}},
      {"group box inside", {102, 14, 8, 40}},
      {"lamp", {170, 20, 17, 17}},
      {"knob", {110, 14, 53, 53}},
  };
  for (const Region& s : shapes) {
    int differing = 0, largest = 0;
    for (int y = s.r.Top; y < s.r.Top + s.r.Height; ++y) {
      for (int x = s.r.Left; x < s.r.Left + s.r.Width; ++x) {
        const int d = LargestChannelDifference(pic.Pixel(x, y), ref.Pixel(x, y));
        if (d > 0) ++differing;
        largest = std::max(largest, d);
      }
    }
    EXPECT_EQ(differing, 0) << s.name << ": largest channel difference " << largest;
  }
  EXPECT_EQ(pic.Pixel(170 + 8, 20 + 8), clLime);

  // Text regions: about as much ink as the reference.
  struct Text {
    const char* name;
    TRect r;
    TColor background;
  };
  const Text texts[] = {
      {"masked edit", {5, 65, 90, 18}, 0x008000},
      {"status text", {3, 104, 190, 14}, clSilver},
      {"button caption", {163, 63, 29, 19}, clBlack},
  };
  for (const Text& t : texts) {
    const int mine = InkPixels(pic, t.r, t.background), theirs = InkPixels(ref, t.r, t.background);
    EXPECT_GT(theirs, 20) << t.name;
    EXPECT_GE(mine * 3, theirs) << t.name;
    EXPECT_LE(mine, theirs * 3) << t.name;
  }
}

}  // namespace
}  // namespace widgets
