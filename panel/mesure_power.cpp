// TMesure: the power and pause buttons.
#include "engine/cal_mesure.h"
#include "host/catalogue.h"
#include "host/messages.h"
#include "host/formats.h"
#include "panel/mesure.h"
#include "panel/mesure_texts.h"
#include "panel/trace_background.h"
#include "plat/locale.h"
#include "plat/module.h"

namespace panel {

using namespace widgets;

namespace {

constexpr int kStatusMain = 0;
constexpr int kStatusSecond = 1;

}  // namespace

// [ui thread] Down has already been toggled by the click.
void TMesure::AMClick(TObject* /*Sender*/) {
  Guard([this] {
    if (AM->Down()) {
      PowerOn();
    } else {
      PowerOff();
    }
  });
}

void TMesure::PowerOn() {
  TVarDll& state = *PDDllF;
  if (Allume) host::NotifyPower(true);
  AM->SetCaption(host::Lookup(kMsgOn));
  AM->SetColor(clLime);
  Pause->SetEnabled(true);
  Edit1->SetCaption(u"");
  Tps->SetCaption(std::u16string(kZeroTime));
  state.Dft = EndTime();
  ReloadBackground();
  const std::u16string line = StatusLine(kMsgStarted);
  Erreur->SetPanelText(kStatusMain, line);
  host::ReportNotice(line);
  Erreur->SetPanelText(kStatusSecond, u"");
  Screen->SetCursor(crHourGlass);
  // The worker starts at once, holds its own reference to the state and
  // frees itself when it ends. A previous worker that was asked to stop and
  // is still finishing is waited for by the new one, on its own thread.
  if (TCalMesure* worker = StartWorker()) state.PCalMesure = worker;
}

TCalMesure* TMesure::StartWorker() {
  TCalMesure* worker = TCalMesure::Create(PDDllF, Handle());
  if (worker == nullptr) {
    // No thread could be had: the instrument goes back to off, as after a
    // switch-off, and says why in the second status panel.
    AM->SetDown(false);
    PowerOff();
    Erreur->SetPanelText(kStatusSecond, u"The worker thread could not be created");
  }
  return worker;
}

void TMesure::PowerOff() {
  // A non-nil PCalMesure names a live worker on this thread: the worker
  // clears it here as its last step.
  if (TCalMesure* worker = PDDllF->PCalMesure) worker->Terminate();
  if (Allume) host::NotifyPower(false);
  Screen->SetCursor(crDefault);
  AM->SetCaption(host::Lookup(kMsgOff));
  AM->SetColor(clBlack);
  Pause->SetDown(false);
  Pause->SetColor(clBlack);
  Pause->SetEnabled(false);
  Erreur->SetPanelText(kStatusMain, StatusLine(kMsgEnded));
  TosciLED1->SetStatus(false);
}

// [ui thread]
void TMesure::PauseClick(TObject* /*Sender*/) {
  Guard([this] {
    TCalMesure* worker = PDDllF->PCalMesure;
    if (Pause->Down()) {
      Pause->SetColor(clLime);
      if (AM->Down() && worker != nullptr) worker->RequestPause();
    } else {
      Pause->SetColor(clBlack);
      if (AM->Down() && worker != nullptr) worker->RequestResume();
    }
  });
}

std::u16string TMesure::StatusLine(uint16_t message) {
  const plat::DateTime now = plat::Now();
  return host::Lookup(message) + plat::ShortDate(now) + host::Lookup(kMsgTime) + plat::LongTime(now);
}

double TMesure::EndTime() const {
  // The mask shows "0" in an empty position, so the field always converts;
  // a text that does not is taken as no end time.
  const double seconds = host::TryFMmSs(T2->EditText()).value_or(0.0);
  return seconds == 0.0 ? kNoEndTime : seconds;
}

void TMesure::ReloadBackground() {
  Image1->Picture() = TraceBackground();
  tracePlotter_.PictureReplaced();
}

void TMesure::ShowHandlerError(const char* what) {
  if (Erreur == nullptr) return;
  std::u16string text;
  for (const char* p = what; *p != '\0'; ++p) text.push_back(static_cast<unsigned char>(*p));
  Erreur->SetPanelText(kStatusSecond, text);
}

}  // namespace panel
