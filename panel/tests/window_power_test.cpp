// The power and pause buttons of the instrument window.
#include "panel/tests/window_fixture.h"

namespace panel::testing {
namespace {

using namespace widgets;

std::u16string StatusLinePrefix(uint16_t message) { return host::Lookup(message); }

// Goes through one full on and off cycle with the time-base dial left at "Off". The worker start
// is replaced, so what changes here is done by the button handlers themselves, and the host's
// messages can be checked in their exact order.
TEST_F(WindowTest, PowerOnAtTimeBaseOffTellsTheHostAndStartsTheRun) {
  TMesureNoWorker& w = Open();
  w.T2->SetSelStart(0);
  w.T2->TypeText(u"000130500000");  // 00:01:30:500000
  // A leftover reading, so that the empty caption checked below proves that power-on clears the
  // field.
  w.Edit1->SetCaption(u"1.000A");
  w.AM->Click();

  EXPECT_EQ(w.workersStarted, 1);
  EXPECT_TRUE(w.AM->Down());
  EXPECT_EQ(w.AM->Caption(), u"On");
  EXPECT_EQ(w.AM->Color(), clLime);
  EXPECT_TRUE(w.Pause->Enabled());
  EXPECT_EQ(w.Edit1->Caption(), u"");
  EXPECT_EQ(w.Tps->Caption(), u"00:00:00:000000");
  // The typed end time in seconds: 1 × 60 + 30 + 500000 millionths = 90.5.
  EXPECT_EQ(state->Dft, 90.5);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);

  // 1026 (1, 0), then one report triple with the status line as a notice.
  ASSERT_GE(messages.size(), 4u);
  EXPECT_EQ(messages[0].msg, host::kMsgPower);
  EXPECT_EQ(messages[0].wparam, 1u);
  EXPECT_EQ(messages[1].msg, host::kMsgGetBuffer);
  EXPECT_EQ(messages[1].wparam, 10000u);
  EXPECT_EQ(messages[2].msg, host::kMsgShowText);
  EXPECT_EQ(messages[2].lparam, 3);
  EXPECT_EQ(messages[3].msg, host::kMsgReleaseBuffer);
  EXPECT_EQ(messages.size(), 4u);
  // The same line goes to the status panel and, behind the library's prefix, to the host. The
  // expected report is built from the panel because the line contains the date.
  const std::u16string line = w.Erreur->PanelText(0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, u"0101;Quellmar.dll;" + line);
  // English has no text for message 212: the line begins with the date.
  EXPECT_EQ(line.substr(0, StatusLinePrefix(212).size()), StatusLinePrefix(212));
  EXPECT_NE(line.find(host::Lookup(57)), std::u16string::npos);
  EXPECT_EQ(w.Erreur->PanelText(1), u"");

  // The lamp is lit by hand and Pause is left down, so that the checks below show switching off
  // undoing both.
  w.TosciLED1->SetStatus(true);
  w.Pause->Click();
  w.AM->Click();
  EXPECT_FALSE(w.AM->Down());
  EXPECT_EQ(w.AM->Caption(), u"Off");
  EXPECT_EQ(w.AM->Color(), clBlack);
  EXPECT_FALSE(w.Pause->Down());
  EXPECT_EQ(w.Pause->Color(), clBlack);
  EXPECT_FALSE(w.Pause->Enabled());
  EXPECT_FALSE(w.TosciLED1->Status());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(w.Erreur->PanelText(0).substr(0, host::Lookup(222).size()), host::Lookup(222));
  ASSERT_EQ(Received(host::kMsgPower).size(), 2u);
  EXPECT_EQ(Received(host::kMsgPower)[1].wparam, 0u);
  EXPECT_EQ(reports.size(), 1u);  // switching off reports nothing itself
}

// A step taken from the dial (position 12) needs nothing from the host, so neither the click on
// nor the click off sends a power message.
TEST_F(WindowTest, PowerWithADialTimeBaseSendsNo1026) {
  TMesureNoWorker& w = Open();
  w.Temps->TurnTo(12);
  w.AM->Click();
  w.AM->Click();
  EXPECT_TRUE(Received(host::kMsgPower).empty());
  EXPECT_EQ(reports.size(), 1u);  // the power-on notice only
}

// The typed digits fill hours, minutes, seconds and millionths in turn. The third row gives 99 ×
// 3600 + 99 × 60 + 99 + 0.999999 = 362439.999999. In the last row the refused letter takes up no
// place, which leaves 01:02:03:000004.
TEST_F(WindowTest, EndTimeFieldGivesTheRunsEnd) {
  struct Row {
    std::u16string_view typed;
    double dft;
  } rows[] = {
      {u"", 1e37},                  // all zeros: no end time
      {u"007500000000", 4500.0},    // minutes are not limited to 59
      {u"999999999999", 362439.999999},
      {u"01a0203000004", 3723.000004},  // a letter is refused by the mask
  };
  for (const Row& r : rows) {
    TMesureNoWorker& w = Open();
    w.T2->SetSelStart(0);
    w.T2->TypeText(std::u16string(r.typed));
    w.AM->Click();
    EXPECT_EQ(state->Dft, r.dft) << Utf8(w.T2->EditText());
    w.AM->Click();
    w.Free();
  }
}

TEST_F(WindowTest, PauseTogglesColourOnlyWhilePowered) {
  TMesureNoWorker& w = Open();
  EXPECT_FALSE(w.Pause->Enabled());
  w.Pause->Click();  // disabled: nothing happens
  EXPECT_FALSE(w.Pause->Down());
  w.AM->Click();
  w.Pause->Click();
  EXPECT_TRUE(w.Pause->Down());
  EXPECT_EQ(w.Pause->Color(), clLime);
  w.Pause->Click();
  EXPECT_FALSE(w.Pause->Down());
  EXPECT_EQ(w.Pause->Color(), clBlack);
}

// Plays the end of a run by hand through TRunWindow. Power and Pause are both down beforehand, so
// that each reset has something to undo.
TEST_F(WindowTest, RunWindowChangesMadeAtTheEndOfARun) {
  TMesureNoWorker& w = Open();
  w.AM->Click();
  w.Pause->Click();
  TRunWindow& run = w;
  EXPECT_EQ(run.RunWindowHandle(), w.Handle());
  EXPECT_EQ(run.RunCaption(), u"Measure layout  Ins3");
  // True because the dial was never turned away from "Off".
  EXPECT_TRUE(run.RunAllume());
  run.ResetPowerButton(u"Off");
  run.ResetPauseButton();
  run.SetStatusPanel(0, u"End of run");
  // Must be dropped without an error; the check below finds panel 0 still holding the text set
  // before.
  run.SetStatusPanel(5, u"ignored");
  run.RestoreDefaultCursor();
  EXPECT_FALSE(w.AM->Down());
  EXPECT_EQ(w.AM->Caption(), u"Off");
  EXPECT_EQ(w.AM->Color(), clBlack);
  EXPECT_FALSE(w.Pause->Down());
  EXPECT_FALSE(w.Pause->Enabled());
  EXPECT_EQ(w.Pause->Color(), clBlack);
  EXPECT_EQ(w.Erreur->PanelText(0), u"End of run");
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Reset by the run, the window closes.
  EXPECT_EQ(w.Close(), TCloseResult::Freed);
}

}  // namespace
}  // namespace panel::testing
