// TMesure: time-base, current-range and position dials, and the offset
// read-out DPos.
#include <algorithm>
#include <vector>

#include "host/catalogue.h"
#include "outside/numlib.h"
#include "panel/current_range.h"
#include "panel/mesure.h"
#include "panel/mesure_texts.h"
#include "panel/position_dial.h"
#include "panel/saved_settings.h"
#include "panel/time_base.h"

namespace panel {

using namespace widgets;

// [ui thread] Time per division and its label from the time-base position.
void TMesure::CalDt() {
  Allume = false;
  const int32_t position = PDDllF->IDt;
  if (position == kTimeBaseOff) {
    LTemps->SetCaption(host::Lookup(kMsgOff));
    Allume = true;
  } else if (auto step = TimeBaseAt(position)) {
    PDDllF->XDt = step->seconds_per_division;
    LTemps->SetCaption(std::u16string(step->text));
  }
}

// [ui thread] Amperes per division and range text; any other position
// changes nothing.
void TMesure::CalDy(int32_t position, bool divided, TVarDll& state) {
  const auto range = CurrentRangeAt(position, divided);
  if (!range) return;
  state.Dy = range->amperes_per_division;
  SetRangeText(state, range->text);
}

// [ui thread]
void TMesure::TempsChange(TObject* /*Sender*/) {
  Guard([this] {
    TVarDll& state = *PDDllF;
    state.IDt = Temps->Position();
    state.BoolT = state.IDt == kTimeBaseOff;
    WriteSavedInteger(SavedFieldOut(Record().ADonne[kFieldTimeBase]), state.IDt);
    CalDt();
  });
}

// [ui thread] Every release of the dial runs TempsChange again (a no-op when
// the turn already did).
void TMesure::TempsMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  TempsChange(this);
}

// [ui thread] The divide button or the range dial.
void TMesure::DivWClick(TObject* /*Sender*/) {
  Guard([this] {
    TVarDll& state = *PDDllF;
    const bool divided = DivW->Down();
    V50LED->SetStatus(divided);
    DivW->SetColor(divided ? clLime : clBlack);
    state.IDy1 = std::clamp(CurRotaV1->Position(), kRangeMin, kRangeMax);
    CalDy(state.IDy1, divided, state);
    Volts1->SetCaption(RangeText(state));
    state.Dy1 = state.Dy;
    AComposant& record = Record();
    WriteSavedInteger(SavedFieldOut(record.ADonne[kFieldRange]), state.IDy1);
    WriteSavedInteger(SavedFieldOut(record.ADonne[kFieldDivided]), divided ? -1 : 0);
    UpdateDPos(outside::kErrFloatToStrElcRange);
  });
}

// [ui thread]
void TMesure::V50A1Change(TObject* /*Sender*/) {
  Guard([this] {
    PDDllF->Ipos1 = ZeroLineHeight(V50A1->Position());
    LED1->SetStatus(OffsetLampLit(PDDllF->Ipos1));
    UpdateDPos(outside::kErrFloatToStrElcPosition);
  });
}

// [ui thread] Centres the position dial; moving it runs V50A1Change.
void TMesure::ResetClick(TObject* /*Sender*/) {
  PDDllF->Ipos1 = kZeroLineCentre;
  V50A1->SetPosition(kPositionCentre);
}

// [ui thread]
void TMesure::UpdateDPos(int errorNumber) {
  // Looked up at every use: the numerical library may be replaced by the host.
  const TFloatToStrElc floatToStr = outside::GetFloatToStrElc(errorNumber);
  if (floatToStr == nullptr) return;  // reported to the host; DPos keeps its text
  std::vector<char16_t> buffer(outside::kNumlibTextUnits, u'\0');
  floatToStr(OffsetCurrent(PDDllF->Dy1, PDDllF->Ipos1), buffer.data(), outside::kNumlibTextUnits);
  // At most the buffer's units, also when the library left no terminator.
  const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
  DPos->SetCaption(std::u16string(buffer.begin(), end) + std::u16string(kSpacedAmpere));
}

}  // namespace panel
