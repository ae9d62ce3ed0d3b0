// The instrument window: opening, kept settings, dials and buttons,
// closing and help.
#include <filesystem>
#include <fstream>

#include "panel/tests/window_fixture.h"

namespace panel::testing {
namespace {

using namespace widgets;

// Opens the window by the host's own entry point instead of Open(), so the state is made by
// ChangeCompo and the window has to be looked up in the application's list of forms. The record's
// kept fields are empty here, which is why the design settings show.
TEST_F(WindowTest, ChangeCompoOpensAFreshInstrumentWithDesignSettings) {
  // The file name is the designator, type "Ins" and number 3, with ".Osc" added. A trace left from
  // earlier must be gone once the window is open.
  std::ofstream("Ins3.Osc") << "old trace";
  ChangeCompo(0, kIndex, 2, &components, &libraries, &parms, host::kEnglish);
  EXPECT_FALSE(std::filesystem::exists("Ins3.Osc"));

  ASSERT_EQ(Application->Forms().size(), 1u);
  auto* w = dynamic_cast<TMesure*>(Application->Forms().front());
  ASSERT_NE(w, nullptr);
  TVarDll& s = *w->PDDllF;
  EXPECT_EQ(s.PMesure, w);
  EXPECT_EQ(Record().RInterdit, host::kRInterditOpen);
  ASSERT_EQ(Received(host::kMsgInstrumentWindow).size(), 1u);
  EXPECT_EQ(Received(host::kMsgInstrumentWindow)[0].lparam, host::kLParamWindowOpening);

  EXPECT_EQ(w->Caption(), host::Lookup(188) + u" Ins3");
  // The text of message 188 ends in a space and the designator is added with another, hence the
  // two spaces.
  EXPECT_EQ(w->Caption(), u"Measure layout  Ins3");
  EXPECT_EQ(w->ClientWidth(), 376);
  EXPECT_EQ(w->ClientHeight(), 252);
  EXPECT_EQ(w->HelpContext(), 15);
  EXPECT_TRUE(w->StayOnTop());
  EXPECT_FALSE(w->HasMinimizeBox());
  EXPECT_FALSE(w->HasMaximizeBox());

  EXPECT_EQ(w->LTemps->Caption(), u"Off");
  EXPECT_EQ(w->Volts1->Caption(), u"5 A");
  EXPECT_EQ(w->DPos->Caption(), u"0 A");
  EXPECT_EQ(w->Edit1->Caption(), u"0 A");
  EXPECT_EQ(w->Tps->Caption(), u"00:00:00:000000");
  EXPECT_EQ(w->T2->EditText(), u"00:00:00:000000");
  EXPECT_EQ(w->PoVI->Caption(), u" Pos I ");
  EXPECT_EQ(w->Reset->Caption(), u"Reset");
  EXPECT_EQ(w->Pow1->Caption(), u"Power");
  EXPECT_EQ(w->Paus2->Caption(), u"Pause");
  EXPECT_EQ(w->log1->Caption(), u"log");
  EXPECT_EQ(w->DivW->Caption(), u"Div");
  EXPECT_EQ(w->AM->Caption(), u"Off");
  EXPECT_EQ(w->Erreur->PanelText(0), u"");
  EXPECT_EQ(w->Erreur->PanelText(1), u"");
  EXPECT_EQ(w->T2->PopupMenu(), w->PopupVide);
  EXPECT_TRUE(w->PopupVide->Items().empty());
  w->CurRotaV1->HoverMouse();  // automatic hints in the first panel
  EXPECT_EQ(w->Erreur->PanelText(0), u"Voie Tension I");
  // Clears the hint again, so that the first panel is left as it was found.
  w->Erreur->SetPanelText(0, u"");

  EXPECT_FALSE(w->AM->Down());
  EXPECT_EQ(w->AM->Color(), clBlack);
  EXPECT_FALSE(w->Pause->Down());
  EXPECT_FALSE(w->Pause->Enabled());
  EXPECT_FALSE(w->DivW->Down());
  EXPECT_FALSE(w->log1->Checked());
  EXPECT_FALSE(w->LED1->Status());
  EXPECT_FALSE(w->V50LED->Status());
  EXPECT_FALSE(w->TosciLED1->Status());
  EXPECT_EQ(w->Temps->Position(), 0);
  EXPECT_EQ(w->CurRotaV1->Position(), 0);
  EXPECT_EQ(w->V50A1->Position(), 5);
  EXPECT_TRUE(w->Allume);

  EXPECT_EQ(s.IDt, 0);
  EXPECT_TRUE(s.BoolT);
  EXPECT_EQ(s.IDy1, 0);
  EXPECT_EQ(s.Dy, 5.0);
  // With Div up, the step in use equals the range's own step.
  EXPECT_EQ(s.Dy1, 5.0);
  EXPECT_EQ(std::u16string(s.sCh), u"5 A");
  // The zero line lies 16 pixels lower or higher for each dial position: the centre position 5
  // gives 5 × 16 = 80.
  EXPECT_EQ(s.Ipos1, 80);
  EXPECT_EQ(s.XDt, 0.0);  // "Off" leaves it alone

  // The picture is compared with a copy decoded separately from the same resource: a fresh window
  // has no trace on it.
  TBitmap background;
  background.LoadFromResourceName(PLAT_THIS_MODULE(), "OSCILLO");
  EXPECT_EQ(w->Image1->Picture(), background);
}

// Each row writes the record's kept texts before opening: field 17 is the time base, 18 the Div
// button, 19 the range. The rows cover normal values, an empty field, text that is no number and
// positions beyond the dials' ends.
TEST_F(WindowTest, ReopeningRestoresTheKeptSettings) {
  struct Row {
    std::u16string_view timeBase, divided, range;
    std::u16string_view lTemps, volts;
    bool down;
    int temps, rangePos;
  } rows[] = {
      {u"12", u"-1", u"5", u"1mS", u"10pA", true, 12, 5},
      {u"12", u"0", u"5", u"1mS", u"10mA", false, 12, 5},
      {u"3", u"-1", u"", u"1S", u"5 A", false, 3, 0},     // divide read only with a range
      {u"abc", u"1", u"17", u"Off", u".01f", true, 0, 17},  // odd time base reads as empty
      {u"40", u"0", u"99", u"20nS", u"10nA", false, 26, 17},  // positions limited
  };
  for (const Row& r : rows) {
    SetText(Record().ADonne[17], 16, r.timeBase);
    SetText(Record().ADonne[18], 16, r.divided);
    SetText(Record().ADonne[19], 16, r.range);
    TMesure& w = Open();
    EXPECT_EQ(w.LTemps->Caption(), r.lTemps);
    EXPECT_EQ(w.Volts1->Caption(), r.volts);
    EXPECT_EQ(w.DivW->Down(), r.down);
    EXPECT_FALSE(w.V50LED->Status());  // the lamp and colour follow the next click
    EXPECT_EQ(w.DivW->Color(), clBlack);
    EXPECT_EQ(w.Temps->Position(), r.temps);
    EXPECT_EQ(w.CurRotaV1->Position(), r.rangePos);
    EXPECT_EQ(state->IDt, r.temps);
    EXPECT_EQ(state->IDy1, r.rangePos);
    // Holds in the rows with Div down as well: after restoring, both steps agree, whatever the
    // label shows.
    EXPECT_EQ(state->Dy1, state->Dy);
    // Restoring writes nothing back.
    EXPECT_EQ(FieldText(Record().ADonne[17]), r.timeBase);
    // Frees the window before the next row, which writes new kept texts and opens another one.
    w.Free();
  }
}

// One turn has to update the label, the state and the record together. Allume and BoolT are true
// only while the dial is at "Off"; the power button sends the host its power message in that
// setting.
TEST_F(WindowTest, TimeBaseDialSetsStepLabelAndKeptField) {
  TMesure& w = Open();
  w.Temps->TurnTo(12);
  EXPECT_EQ(w.LTemps->Caption(), u"1mS");
  w.Temps->TurnTo(13);
  EXPECT_EQ(w.LTemps->Caption(), u"500µS");
  // Position 13 is 500 µs, the thirteenth step of the time-base table.
  EXPECT_EQ(state->XDt, 0.0005);
  EXPECT_EQ(state->IDt, 13);
  EXPECT_FALSE(state->BoolT);
  EXPECT_FALSE(w.Allume);
  EXPECT_EQ(FieldText(Record().ADonne[17]), u"13");

  w.Temps->TurnTo(0);
  EXPECT_EQ(w.LTemps->Caption(), u"Off");
  EXPECT_EQ(state->XDt, 0.0005);  // kept
  EXPECT_TRUE(state->BoolT);
  EXPECT_TRUE(w.Allume);
  EXPECT_EQ(FieldText(Record().ADonne[17]), u"0");

  // A release without a turn runs the change again: nothing moves.
  w.Temps->OnMouseUp(w.Temps, TMouseButton::mbLeft, 0, 26, 26);
  EXPECT_EQ(FieldText(Record().ADonne[17]), u"0");
  EXPECT_TRUE(w.Allume);
}

// Div divides the range's step by 1e9 and changes the label to match: 50 mA becomes 50 pA, and 10
// nA becomes .01 fA. The record keeps the dial position and the button apart, with "-1" for down
// and "0" for up, so the range field stays "4" when Div is clicked.
TEST_F(WindowTest, RangeDialAndDivideButton) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(4);
  EXPECT_EQ(w.Volts1->Caption(), u"50mA");
  EXPECT_EQ(state->Dy1, 0.05);
  EXPECT_EQ(FieldText(Record().ADonne[19]), u"4");
  EXPECT_EQ(FieldText(Record().ADonne[18]), u"0");
  EXPECT_FALSE(w.V50LED->Status());

  w.DivW->Click();
  EXPECT_EQ(w.Volts1->Caption(), u"50pA");
  EXPECT_EQ(state->Dy1, 0.05 / 1e9);
  EXPECT_TRUE(w.V50LED->Status());
  EXPECT_EQ(w.DivW->Color(), clLime);
  EXPECT_EQ(FieldText(Record().ADonne[18]), u"-1");
  EXPECT_EQ(FieldText(Record().ADonne[19]), u"4");
  EXPECT_EQ(w.DPos->Caption(), u"0 A");

  // Turning the range while Div is down must give the divided label at once, without another
  // click.
  w.CurRotaV1->TurnTo(17);
  EXPECT_EQ(w.Volts1->Caption(), u".01f");
  w.DivW->Click();
  EXPECT_EQ(w.Volts1->Caption(), u"10nA");
  EXPECT_FALSE(w.V50LED->Status());
  EXPECT_EQ(w.DivW->Color(), clBlack);
  EXPECT_EQ(FieldText(Record().ADonne[18]), u"0");
}

// The offset is the distance from centre position 5 times the current per Div. At 1 A, position 7
// gives (7 - 5) × 1 = 2 A and pixel 7 × 16 = 112; position 0 gives -5 A and pixel 0. The lamp
// shows that the line is off centre.
TEST_F(WindowTest, PositionDialOffsetsTheZeroLineAndResetCentresIt) {
  TMesure& w = Open();
  w.CurRotaV1->TurnTo(1);  // 1 A per division
  w.V50A1->TurnTo(7);
  EXPECT_EQ(state->Ipos1, 112);
  EXPECT_TRUE(w.LED1->Status());
  EXPECT_EQ(w.DPos->Caption(), u"2 A");
  w.V50A1->TurnTo(0);
  EXPECT_EQ(state->Ipos1, 0);
  EXPECT_EQ(w.DPos->Caption(), u"-5 A");

  w.Reset->Click();
  EXPECT_EQ(w.V50A1->Position(), 5);
  EXPECT_EQ(state->Ipos1, 80);
  EXPECT_FALSE(w.LED1->Status());
  EXPECT_EQ(w.DPos->Caption(), u"0 A");

  // Reset at the centre changes nothing visible.
  const std::u16string before = w.DPos->Caption();
  w.Reset->Click();
  EXPECT_EQ(w.DPos->Caption(), before);
  EXPECT_FALSE(w.LED1->Status());
  // The position labels were formatted through the numerical library without an error report.
  EXPECT_TRUE(reports.empty());
}

// Without the library the position label cannot be formatted, so it keeps its old text, while the
// zero line, the lamp and the range label still change.
TEST_F(WindowTest, MissingFloatToStrElcIsReportedAndTheRestStays) {
  TMesure& w = Open();
  host::SetNumericalLibrary(0);
  w.V50A1->TurnTo(7);
  EXPECT_EQ(state->Ipos1, 112);
  EXPECT_TRUE(w.LED1->Status());
  EXPECT_EQ(w.DPos->Caption(), u"0 A");
  w.CurRotaV1->TurnTo(3);
  EXPECT_EQ(w.Volts1->Caption(), u".1 A");
  // Turning the range formats the position label again, so it fails too. The number at the end
  // tells the two callers apart: 3 for the position dial, 1 for the range dial.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, u"0101;Quellmar.dll;FloatToStrElc=nil, error = 3");
  EXPECT_EQ(reports[0].lparam, 0);
  EXPECT_EQ(reports[1].text, u"0101;Quellmar.dll;FloatToStrElc=nil, error = 1");
  // Each report asks for its own buffer and gives it back, also when it carries an error.
  EXPECT_EQ(Received(host::kMsgGetBuffer).size(), 2u);
  EXPECT_EQ(Received(host::kMsgReleaseBuffer).size(), 2u);
}

TEST_F(WindowTest, ClosingIsRefusedWhilePoweredThenFreesTheWindow) {
  TMesureNoWorker& w = Open();
  // A value that closing does not leave, so the 128 checked below must have been written after
  // this point.
  Record().RInterdit = 7;
  host::RetainVarDll(state);  // the test looks at the state after the window
  w.AM->Click();
  EXPECT_EQ(w.Close(), TCloseResult::Refused);
  // A refused close must not tell the host that the window has gone.
  EXPECT_TRUE(Received(host::kMsgInstrumentWindow).empty());

  w.AM->Click();
  // Written after opening, so only the closing path can have removed it.
  std::ofstream("Ins3.Osc") << "x";
  EXPECT_EQ(w.Close(), TCloseResult::Freed);
  EXPECT_TRUE(Application->Forms().empty());
  EXPECT_FALSE(std::filesystem::exists("Ins3.Osc"));
  EXPECT_EQ(Record().RInterdit, 128);
  ASSERT_EQ(Received(host::kMsgInstrumentWindow).size(), 1u);
  EXPECT_EQ(Received(host::kMsgInstrumentWindow)[0].wparam, 27u);
  EXPECT_EQ(Received(host::kMsgInstrumentWindow)[0].lparam, host::kLParamWindowClosing);
  // Only the first own entry with a count above zero gives one back.
  EXPECT_EQ(libraries.At(0).Activate, 0);
  EXPECT_EQ(libraries.At(2).Activate, 1);
  // The window gave up its reference and its place in the state.
  EXPECT_EQ(state->RefCount.load(), 1);
  EXPECT_EQ(state->PMesure, nullptr);
  host::ReleaseVarDll(state);
}

// The host is given the index of the library's own entry in the table. Entry 0 carries the same
// name in capitals, yet the search starts after it and finds entry 2.
TEST_F(WindowTest, F1AsksTheHostForHelpAtTheLibrarysPosition) {
  TMesure& w = Open();
  EXPECT_FALSE(w.PressF1());
  ASSERT_EQ(Received(host::kMsgHelp).size(), 1u);
  EXPECT_EQ(Received(host::kMsgHelp)[0].wparam, 0u);
  EXPECT_EQ(Received(host::kMsgHelp)[0].lparam, 2);  // entry 0 is not examined

  // No own entry after entry 0: an error of the handler, no message.
  SetText(libraries.At(2).Name, 17, u"other.dll");
  EXPECT_FALSE(w.PressF1());
  EXPECT_EQ(Received(host::kMsgHelp).size(), 1u);
  EXPECT_NE(w.Erreur->PanelText(1), u"");
}

TEST_F(WindowTest, TheWindowFollowsTheCurrentLanguage) {
  TMesure& w = Open(12);  // French
  EXPECT_EQ(w.Caption(), host::Lookup(188) + u" Ins3");
  // Message 168 serves both the power button and the dial's "Off" label.
  EXPECT_EQ(w.AM->Caption(), host::Lookup(168));
  EXPECT_EQ(w.LTemps->Caption(), host::Lookup(168));
  EXPECT_EQ(w.PoVI->Caption(), host::Lookup(158));
  // Makes sure that French has its own text here; otherwise the checks above would also pass with
  // English captions.
  EXPECT_NE(host::Lookup(188), u"Measure layout ");
}

// Shrinking the table to kIndex entries leaves index 0 only, so the record at index 1 can no
// longer be reached. The test fixes how far each handler gets: the time-base dial has updated the
// state but not its label, the range dial has updated both.
TEST_F(WindowTest, ARecordOutOfReachStopsTheHandlerAfterTheStateIsUpdated) {
  TMesure& w = Open();
  host::ResizeHostArray(components, kIndex);  // the host dropped the instrument's entry

  w.Temps->TurnTo(12);
  EXPECT_EQ(state->IDt, 12);
  EXPECT_FALSE(state->BoolT);
  EXPECT_EQ(w.LTemps->Caption(), u"Off");  // CalDt comes after the record
  EXPECT_NE(w.Erreur->PanelText(1), u"");

  // Emptied so that the next error is seen to come from the range dial.
  w.Erreur->SetPanelText(1, u"");
  w.CurRotaV1->TurnTo(4);
  EXPECT_EQ(state->IDy1, 4);
  EXPECT_EQ(state->Dy1, 0.05);
  EXPECT_EQ(w.Volts1->Caption(), u"50mA");
  EXPECT_NE(w.Erreur->PanelText(1), u"");

  // Closing still tells the host that the window is gone.
  EXPECT_EQ(w.Close(), TCloseResult::Freed);
  ASSERT_EQ(Received(host::kMsgInstrumentWindow).size(), 1u);
  EXPECT_EQ(Received(host::kMsgInstrumentWindow)[0].lparam, host::kLParamWindowClosing);
}

// The table has three entries, so index 7 is past its end; ChangeCompo must return without a
// window and without throwing.
TEST_F(WindowTest, AnInstrumentOutsideTheTableOpensNothing) {
  ChangeCompo(0, 7, 2, &components, &libraries, &parms, host::kEnglish);
  EXPECT_TRUE(Application->Forms().empty());
}

// The designator is built from a record that the host fills, and here it would lead out of the
// working folder. The caption still shows it as it stands; only the deletion of the file is held
// back.
TEST_F(WindowTest, AnUnsafeDesignatorDeletesNoFile) {
  std::ofstream("../panel_3.Osc") << "x";
  SetText(Record().RTypCompo, 10, u"../panel_");  // would name ../panel_3.Osc
  TMesure& w = Open();
  EXPECT_EQ(w.Caption(), u"Measure layout  ../panel_3");
  EXPECT_EQ(w.Close(), TCloseResult::Freed);
  EXPECT_TRUE(std::filesystem::exists("../panel_3.Osc"));
  // The window has left the file in place, so the test removes it itself.
  std::filesystem::remove("../panel_3.Osc");
}

}  // namespace
}  // namespace panel::testing
