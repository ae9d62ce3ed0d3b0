// The display messages of a run, sent to the window as the worker sends
// them: 1025 (new display step), then 1024 (measured current).
#include <algorithm>
#include <cmath>
#include <limits>

#include "panel/tests/window_fixture.h"

namespace panel::testing {
namespace {

using namespace widgets;

constexpr TColor kTrace = clWhite;

class DisplayTest : public WindowTest {
 protected:
  // What the worker does at the start of a run.
  void StartRun() {
    state->Dt = state->BoolT ? parms.At(1) : state->XDt;
    state->Dxt2 = state->Dt / 16;
  }
  // One display step with the measured current.
  void Step(float amperes) {
    plat::SendMessage(window->Handle(), host::kMsgAffLedMe, 0, 0);
    state->r1 = amperes;
    plat::SendMessage(window->Handle(), host::kMsgAffMesTd, host::CurrentToWParam(amperes), 0);
    state->Dxt2 += state->Dt / 16;
  }
  // The background with a polyline through the stored rows of columns
  // 0 … last, drawn as the window draws it (end point excluded).
  TBitmap ExpectedTrace(int last) const {
    TBitmap expected;
    expected.LoadFromResourceName(PLAT_THIS_MODULE(), "OSCILLO");
    TCanvas canvas(&expected);
    canvas.Pen().Color = kTrace;
    canvas.MoveTo(0, state->MesVI[0]);
    for (int c = 1; c <= last; ++c) canvas.LineTo(c, state->MesVI[c]);
    return expected;
  }
  const TBitmap& Trace() const { return window->Image1->Picture(); }
};

TEST_F(DisplayTest, FirstStepsShowReadOutsAndStartFromTheMiddleRow) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);  // 1 A per division
  w.Temps->TurnTo(12);     // 1 ms per division
  StartRun();
  Step(0.0123f);
  EXPECT_EQ(w.Edit1->Caption(), u"012.300mA");
  EXPECT_EQ(w.Tps->Caption(), u"00:00:00:000062");  // 62.5 µs, truncated
  EXPECT_TRUE(w.TosciLED1->Status());
  EXPECT_EQ(state->MesVI[0], 80);
  EXPECT_EQ(state->MesVI[1], 80);
  EXPECT_EQ(Trace().Pixel(0, 80), kTrace);
  EXPECT_NE(Trace().Pixel(1, 80), kTrace);  // the end point waits for the next segment

  Step(2.0f);
  EXPECT_EQ(w.Edit1->Caption(), u"002.000A");
  EXPECT_EQ(state->MesVI[2], 48);
  EXPECT_EQ(Trace().Pixel(1, 80), kTrace);
  EXPECT_EQ(Trace(), ExpectedTrace(2));

  Step(-2.5f);
  EXPECT_EQ(w.Edit1->Caption(), u"-002.500A");
  EXPECT_EQ(state->MesVI[3], 120);
}

TEST_F(DisplayTest, RowsFollowPositionRangeClampingAndLogScale) {
  struct Row {
    int position;  // of the position dial
    bool log;
    float amperes;
    int32_t row;
  } rows[] = {
      {10, false, 0.0f, 0},      {0, false, 0.0f, 160},     {5, false, 6.0f, 0},
      {5, false, -6.0f, 160},    {5, false, 1e30f, 0},      {5, false, -1e30f, 160},
      {5, true, 10.0f, 48},      {5, true, 0.5f, 72},       {5, true, -100.0f, 128},
      {7, true, -1.0f, 64},
  };
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);
  w.Temps->TurnTo(12);
  StartRun();
  int column = 1;
  for (const Row& r : rows) {
    w.V50A1->TurnTo(r.position);
    if (w.log1->Checked() != r.log) w.log1->Click();
    Step(r.amperes);
    EXPECT_EQ(state->MesVI[column], r.row) << r.amperes << " at position " << r.position;
    ++column;
  }
  // The read-out keeps the true value on the log scale.
  EXPECT_EQ(w.Edit1->Caption(), u"-001.000A");
}

TEST_F(DisplayTest, SweepsThenScrollsOneColumnPerStep) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);
  w.Temps->TurnTo(12);
  StartRun();
  // A staircase that changes every few columns, so a shift shows.
  auto amps = [](int k) { return static_cast<float>((k / 7) % 5) - 2.0f; };
  for (int k = 1; k <= 159; ++k) Step(amps(k));
  EXPECT_EQ(Trace(), ExpectedTrace(159));
  const std::vector<int32_t> before(state->MesVI, state->MesVI + 160);

  Step(amps(160));  // column 160: the first scroll
  for (int c = 0; c < 159; ++c) ASSERT_EQ(state->MesVI[c], before[c + 1]) << c;
  EXPECT_EQ(state->MesVI[159], 80 - 16 * static_cast<int>(amps(160)));
  EXPECT_EQ(Trace(), ExpectedTrace(159));

  for (int k = 161; k <= 170; ++k) Step(amps(k));
  EXPECT_EQ(state->MesVI[159], 80 - 16 * static_cast<int>(amps(170)));
  EXPECT_EQ(state->MesVI[158], 80 - 16 * static_cast<int>(amps(169)));
  EXPECT_EQ(Trace(), ExpectedTrace(159));
}

// While the trace scrolls the picture may be drawn only when looked at; it
// still shows the rows of the last step, whatever changes the stored rows
// afterwards, and every way of looking (reading, painting, drawing on it)
// sees the same picture.
TEST_F(DisplayTest, AScrolledPictureShowsTheRowsOfItsLastStep) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);
  w.Temps->TurnTo(12);
  StartRun();
  auto amps = [](int k) { return static_cast<float>(std::sin(k / 5.0) * 2.5); };
  for (int k = 1; k <= 200; ++k) Step(amps(k));
  const TBitmap expected = ExpectedTrace(159);
  std::fill(std::begin(state->MesVI), std::end(state->MesVI), 3);  // the stored rows change
  const TBitmap rendered = window->RenderClient(false);
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) ASSERT_EQ(rendered.Pixel(1 + x, 9 + y), expected.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(Trace(), expected);
  // A segment drawn by others lands on the owed picture, not under it.
  w.Image1->Canvas()->MoveTo(0, 0);
  w.Image1->Canvas()->LineTo(5, 0);
  EXPECT_EQ(Trace().Pixel(2, 0), kTrace);
}

TEST_F(DisplayTest, TimeBaseOffFollowsTheHostAndAChangeErasesTheImage) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);
  StartRun();  // "Off": Dt from host parameter 1 (10 ms)
  Step(1.0f);
  Step(2.0f);
  EXPECT_EQ(state->XDt, 0.01);
  EXPECT_FALSE(w.TosciLED1->Status());
  EXPECT_EQ(state->MesVI[2], 48);

  parms.At(1) = 0.02;  // the host changes its time per division
  plat::SendMessage(w.Handle(), host::kMsgAffLedMe, 0, 0);
  EXPECT_EQ(state->Dt, 0.02);
  TBitmap background;
  background.LoadFromResourceName(PLAT_THIS_MODULE(), "OSCILLO");
  EXPECT_EQ(Trace(), background);
  EXPECT_EQ(state->MesVI[2], 48);  // kept

  w.Temps->TurnTo(12);
  plat::SendMessage(w.Handle(), host::kMsgAffLedMe, 0, 0);
  EXPECT_TRUE(w.TosciLED1->Status());
  EXPECT_EQ(state->Dt, 0.001);
}

TEST_F(DisplayTest, ZeroTimeBaseScrollsFromTheFirstSample) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);
  parms.At(1) = 0.0;
  StartRun();
  Step(1.0f);
  Step(-1.0f);
  EXPECT_EQ(state->MesVI[158], 64);
  EXPECT_EQ(state->MesVI[159], 96);
  EXPECT_EQ(Trace().Pixel(158, 64), kTrace);
}

TEST_F(DisplayTest, MalformedMessagesDrawNothing) {
  TMesure& w = Open();
  w.Temps->TurnTo(12);
  StartRun();
  Step(0.0f);
  const TBitmap drawn = Trace();
  const std::u16string reading = w.Edit1->Caption();

  plat::SendMessage(w.Handle(), host::kMsgAffMesTd, uintptr_t{1} << 32, 0);  // beyond 32 bits
  EXPECT_EQ(w.Edit1->Caption(), reading);
  EXPECT_NE(w.Erreur->PanelText(1), u"");

  state->Dxt2 = -state->Dt;  // a column left of the image
  plat::SendMessage(w.Handle(), host::kMsgAffMesTd, host::CurrentToWParam(1.0f), 0);
  EXPECT_EQ(Trace(), drawn);
  EXPECT_EQ(state->MesVI[1], 80);

  host::ResizeHostArray(parms, 1);  // no host parameter 1 while "Off"
  w.Temps->TurnTo(0);
  w.Erreur->SetPanelText(1, u"");
  plat::SendMessage(w.Handle(), host::kMsgAffLedMe, 0, 0);
  EXPECT_NE(w.Erreur->PanelText(1), u"");
}

}  // namespace
}  // namespace panel::testing
