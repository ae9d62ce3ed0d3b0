// Pictures of the instrument window: the freshly opened window and one with
// a drawn trace, saved as PNG files in the build folder, in several
// languages (one written right to left). Only the trace image is compared
// pixel for pixel; the rest depends on the fonts installed.
#include <cmath>
#include <filesystem>

#include "panel/tests/window_fixture.h"

namespace panel::testing {
namespace {

using namespace widgets;

class PictureTest : public WindowTest {
 protected:
  // The trace image must appear unchanged at (1, 9) of the client area.
  void ExpectTraceInClient(const TBitmap& client) {
    const TBitmap& trace = window->Image1->Picture();
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 160; ++x) {
        ASSERT_EQ(client.Pixel(1 + x, 9 + y), trace.Pixel(x, y)) << x << "," << y;
      }
    }
  }
  // A run with a damped sine, at 10 mA per division and 1 ms per division.
  void DrawSine(int steps) {
    window->CurRotaV1->TurnTo(5);
    window->Temps->TurnTo(12);
    state->Dt = state->XDt;
    state->Dxt2 = state->Dt / 16;
    window->AM->Click();
    for (int k = 1; k <= steps; ++k) {
      const float amps = static_cast<float>(0.04 * std::exp(-k / 120.0) * std::sin(k / 9.0));
      plat::SendMessage(window->Handle(), host::kMsgAffLedMe, 0, 0);
      state->r1 = amps;
      plat::SendMessage(window->Handle(), host::kMsgAffMesTd, host::CurrentToWParam(amps), 0);
      state->Dxt2 += state->Dt / 16;
    }
  }
};

TEST_F(PictureTest, WindowPicturesInSeveralLanguages) {
  struct Lang {
    uint16_t id;
    const char* code;
  } langs[] = {{host::kEnglish, "en"}, {12, "fr"}, {1, "ar"}, {13, "he"}, {17, "ja"}};
  for (const Lang& l : langs) {
    Open(l.id);
    const std::string base = std::string("../panel_window_") + l.code;
    const TBitmap fresh = window->RenderClient(false);
    ASSERT_EQ(fresh.Width(), 376);
    ASSERT_EQ(fresh.Height(), 252);
    ExpectTraceInClient(fresh);
    window->SaveClientPng(base + ".png", false);

    DrawSine(200);  // a sweep, then a scroll
    const TBitmap traced = window->RenderClient(false);
    ExpectTraceInClient(traced);
    EXPECT_NE(traced, fresh);
    window->SaveClientPng(base + "_trace.png", false);
    window->SaveClientPng(base + "_trace_framed.png", true);  // with the caption bar
    EXPECT_TRUE(std::filesystem::exists(base + "_trace.png"));
    window->AM->Click();
    window->Free();
  }
}

}  // namespace
}  // namespace panel::testing
