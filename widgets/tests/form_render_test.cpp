// Pictures of forms: PNG size, exact image pixels, text drawn in scripts of
// every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "widgets/draw/png_file.h"
#include "sample_form.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

using draw::ReadPng;

int PixelsDifferentFrom(const TBitmap& b, TRect r, TColor background) {
  int n = 0;
  for (int y = r.Top; y < r.Top + r.Height; ++y)
    for (int x = r.Left; x < r.Left + r.Width; ++x)
      if (b.Contains(x, y) && b.Pixel(x, y) != background) ++n;
  return n;
}

const char* kWorldForm = R"(form World
  Caption = "Mesure du circuit"
  ClientSize = 240 130
  Color = #808080
  Font = "MS Sans Serif" 8 #FFFFFF
  BorderIcons = systemmenu
end
object Arabic TLabel
  Parent = World
  Bounds = 4 4 10 13
  Caption = "قياس التيار"
end
object Hindi TLabel
  Parent = World
  Bounds = 4 34 10 13
  Caption = "धारा मापन"
end
object Japanese TLabel
  Parent = World
  Bounds = 4 64 10 13
  Caption = "電流の測定"
end
object Hebrew TLabel
  Parent = World
  Bounds = 4 94 10 13
  Caption = "מדידת זרם"
end
object Trace TImage
  Parent = World
  Bounds = 150 9 40 40
end
)";

TEST(FormRender, PngRoundTripHasTheClientSizeExactImagePixelsAndDrawnText) {
  auto* form = new TForm(Application);
  form->LoadFromText(kWorldForm, {});
  auto& trace = form->Get<TImage>("Trace");
  trace.Picture() = TBitmap(40, 40, clBlack);
  trace.Canvas()->Pen().Color = clWhite;
  trace.Canvas()->MoveTo(0, 20);
  trace.Canvas()->LineTo(39, 5);
  trace.Canvas()->SetPixel(39, 39, 0x00FF7F);

  const std::string plain = "widgets_render_world.png";
  const std::string framed = "widgets_render_world_caption.png";
  form->SaveClientPng(plain, false);
  form->SaveClientPng(framed, true);
  const TBitmap a = ReadPng(plain);
  const TBitmap b = ReadPng(framed);
  ASSERT_EQ(a.Width(), 240);
  ASSERT_EQ(a.Height(), 130);
  ASSERT_EQ(b.Width(), 240);
  ASSERT_EQ(b.Height(), 130 + TForm::CaptionHeight());

  // The image appears pixel for pixel at its place, also below the caption.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(a.Pixel(150 + x, 9 + y), trace.Picture().Pixel(x, y)) << x << "," << y;
      ASSERT_EQ(b.Pixel(150 + x, 9 + TForm::CaptionHeight() + y), trace.Picture().Pixel(x, y));
    }
  }
  // The client area is the same with and without the caption bar.
  EXPECT_EQ(a.Pixel(230, 80), b.Pixel(230, 80 + TForm::CaptionHeight()));
  EXPECT_EQ(a.Pixel(230, 80), clGray);
  // The caption bar was drawn, with its text.
  EXPECT_GT(PixelsDifferentFrom(b, {0, 0, 200, TForm::CaptionHeight()}, b.Pixel(1, 1)), 20);

  for (const char* name : {"Arabic", "Hindi", "Japanese", "Hebrew"}) {
    const auto& label = form->Get<TLabel>(name);
    EXPECT_EQ(MissingGlyphCount(label.Caption(), label.Font()), 0) << name;
    EXPECT_GT(label.Width(), 30) << name;  // sized to the text
    EXPECT_GE(label.Height(), 11) << name;
    EXPECT_GT(PixelsDifferentFrom(a, label.Bounds(), clGray), 40) << name;
    // Nothing drawn below the label's line.
    EXPECT_EQ(PixelsDifferentFrom(a, {label.Left(), label.Top() + label.Height() + 1, label.Width(), 2}, clGray), 0)
        << name;
  }
  form->Free();
}

TEST(FormRender, EveryKindPaintsInsideTheClientArea) {
  auto* form = new TForm(Application);
  form->LoadFromText(testing_support::kSampleForm, THandlerTable{}
                                                      .AddNotify("SampleCreate", [](TObject*) {})
                                                      .AddCloseQuery("SampleCloseQuery", [](TObject*, bool&) {})
                                                      .AddClose("SampleClose", [](TObject*, TCloseAction&) {})
                                                      .AddNotify("SampleDestroy", [](TObject*) {})
                                                      .AddHelp("SampleHelp", [](uint16_t, intptr_t, bool&) { return false; })
                                                      .AddMouse("KnobMouseUp", [](TObject*, TMouseButton, TShiftState, int, int) {})
                                                      .AddNotify("PowerClick", [](TObject*) {}));
  form->Get<TJvLED>("Lamp").SetStatus(true);
  const TBitmap pic = form->RenderClient();
  ASSERT_EQ(pic.Width(), 200);
  ASSERT_EQ(pic.Height(), 120);
  // The lit lamp shows its on colour at its centre (box at 100, 0; lamp at 70, 20).
  EXPECT_EQ(pic.Pixel(100 + 70 + 8, 20 + 8), clLime);
  // The dial face shows its colour between the pointer and the edge.
  const auto& knob = form->Get<TJvDialButton>("Knob");
  EXPECT_EQ(pic.Pixel(100 + knob.Left() + 26, knob.Top() + 26 + 12), clMaroon);
  // The masked field's text was drawn on its green background.
  const auto& edit = form->Get<TMaskEdit>("EndTime");
  EXPECT_GT(PixelsDifferentFrom(pic, {edit.Left() + 3, edit.Top() + 3, 80, 18}, clGreen), 40);
  form->SaveClientPng("widgets_render_sample.png", true);
  EXPECT_THROW(form->SaveClientPng("/nonexistent-dir/x.png", false), std::runtime_error);
  form->Free();
}

}  // namespace
}  // namespace widgets
