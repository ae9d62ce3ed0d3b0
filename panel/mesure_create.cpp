// TMesure: construction, binding of the controls and FormCreate.
#include <array>

#include "host/catalogue.h"
#include "host/messages.h"
#include "panel/current_range.h"
#include "panel/mesure.h"
#include "panel/mesure_texts.h"
#include "panel/osc_file.h"
#include "panel/position_dial.h"
#include "panel/saved_settings.h"
#include "plat/module.h"

namespace panel {

using namespace widgets;

namespace {

constexpr const char* kFormResource = "TMESURE";

}  // namespace

// [ui thread]
TMesure::TMesure(TApplication* Appli, TPVDll APDllF) : TForm(Appli), PDDllF(APDllF) {
  // The handlers are registered by name before the form is loaded, because loading already runs
  // FormCreate.
  THandlerTable h;
  h.AddNotify("FormCreate", [this](TObject* s) { FormCreate(s); });
  h.AddCloseQuery("FormCloseQuery", [this](TObject* s, bool& c) { FormCloseQuery(s, c); });
  h.AddClose("FormClose", [this](TObject* s, TCloseAction& a) { FormClose(s, a); });
  h.AddNotify("FormDestroy", [this](TObject* s) { FormDestroy(s); });
  h.AddHelp("FormHelp", [this](uint16_t c, intptr_t d, bool& ch) { return FormHelp(c, d, ch); });
  h.AddNotify("AMClick", [this](TObject* s) { AMClick(s); });
  h.AddNotify("PauseClick", [this](TObject* s) { PauseClick(s); });
  h.AddNotify("ResetClick", [this](TObject* s) { ResetClick(s); });
  h.AddNotify("DivWClick", [this](TObject* s) { DivWClick(s); });
  h.AddMouse("TempsMouseUp", [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    TempsMouseUp(s, b, sh, x, y);
  });
  SetMessageHandler(host::kMsgAffMesTd, [this](TMessage& m) { WMAffMesTd(m); });
  SetMessageHandler(host::kMsgAffLedMe, [this](TMessage& m) { WMAffLedMe(m); });
  // Comes last, since it needs the filled table and PDDllF. If it throws, the constructor has not
  // finished and ~TMesure does not run.
  LoadFromResource(PLAT_THIS_MODULE(), kFormResource, h);
}

TMesure::~TMesure() = default;

// Finds each control by its name in the loaded form. FormCreate calls this first, because the code
// after it uses these pointers without testing them for null.
void TMesure::BindControls() {
  Erreur = &Get<TStatusBar>("Erreur");
  Panel3 = &Get<TPanel>("Panel3");
  GroupBox8 = &Get<TGroupBox>("GroupBox8");
  GroupBox2 = &Get<TGroupBox>("GroupBox2");
  V50LED = &Get<TJvLED>("V50LED");
  CurRotaV1 = &Get<TJvDialButton>("CurRotaV1");
  GroupBox3 = &Get<TGroupBox>("GroupBox3");
  PoVI = &Get<TGroupBox>("PoVI");
  V50A1 = &Get<TJvDialButton>("V50A1");
  LED1 = &Get<TJvLED>("LED1");
  AM = &Get<TJvTransparentButton>("AM");
  Pow1 = &Get<TLabel>("Pow1");
  DivW = &Get<TJvTransparentButton>("DivW");
  log1 = &Get<TCheckBox>("log1");
  Paus2 = &Get<TLabel>("Paus2");
  Pause = &Get<TJvTransparentButton>("Pause");
  Reset = &Get<TJvTransparentButton>("Reset");
  PopupVide = &Get<TPopupMenu>("PopupVide");
  Temps = &Get<TJvDialButton>("Temps");
  LTemps = &Get<TLabel>("LTemps");
  Volts1 = &Get<TLabel>("Volts1");
  Edit1 = &Get<TLabel>("Edit1");
  Tps = &Get<TLabel>("Tps");
  BEnreg = &Get<TLabel>("BEnreg");
  DPos = &Get<TLabel>("DPos");
  TosciLED1 = &Get<TJvLED>("TosciLED1");
  T2 = &Get<TMaskEdit>("T2");
  Image1 = &Get<TImage>("Image1");
}

// Looks the entry up afresh at each call, so no reference into the host's table is kept between
// events.
AComposant& TMesure::Record() const { return host::AtVar(PDDllF->PA, PDDllF->IPosDroit); }

void TMesure::DeleteOwnOscFile() const {
  const AComposant& record = Record();
  // The type text and number that identify the file are the same pair that Designator joins for
  // the caption.
  DeleteOscFile(std::span<const char16_t, kTypeTextUnits>(record.RTypCompo), record.RangCompo);
}

// [ui thread] Runs while the form description loads, before the window is
// shown. Errors here leave the constructor: no window is opened.
void TMesure::FormCreate(TObject* /*Sender*/) {
  BindControls();
  TVarDll& state = *PDDllF;
  // Fetched before any setting is restored, so an index outside the table ends the creation with
  // the instrument state still unchanged.
  AComposant& record = Record();

  // FormClose deletes the same file; doing it here too removes one left by a window that never got
  // that far.
  DeleteOwnOscFile();

  // Stored settings; odd texts read as empty, positions limited to the dials.
  const RestoredSettings saved =
      RestoreSettings(SavedField(record.ADonne[kFieldTimeBase]),
                      SavedField(record.ADonne[kFieldDivided]), SavedField(record.ADonne[kFieldRange]));
  // The restored positions go into the state first; the dials are set from it further down, and
  // CalDt reads its position from there, not from the dial.
  state.IDy1 = saved.range_position;
  DivW->SetDown(saved.divided);
  state.IDt = saved.time_base_position;

  SetCaption(WindowCaption(record));
  PoVI->SetCaption(host::Lookup(kMsgPosCaption));
  Reset->SetCaption(host::Lookup(kMsgReset));
  Pow1->SetCaption(host::Lookup(kMsgPower));
  Paus2->SetCaption(host::Lookup(kMsgPause));
  log1->SetCaption(host::Lookup(kMsgLog));
  DivW->SetCaption(host::Lookup(kMsgDiv));

  ReloadBackground();
  T2->SetText(std::u16string(kZeroTime));
  // At position 0 WMAffLedMe takes the time per division from the host's parameters instead of the
  // value set by CalDt.
  state.BoolT = state.IDt == 0;
  log1->SetChecked(false);
  state.Ipos1 = kZeroLineCentre;
  CurRotaV1->SetPointerOn(false);
  V50A1->SetPointerOn(false);

  Edit1->SetCaption(u"0 A");
  Tps->SetCaption(std::u16string(kZeroTime));
  Erreur->SetPanelText(0, u"");
  Erreur->SetPanelText(1, u"");

  AM->SetDown(false);
  AM->SetCaption(host::Lookup(kMsgOff));
  // Provisional: CalDt below clears it and sets it again only if the restored time base is "Off".
  Allume = true;
  AM->SetColor(clBlack);
  LTemps->SetCaption(host::Lookup(kMsgOff));
  Pause->SetDown(false);
  Pause->SetColor(clBlack);
  // PowerOn enables the button; until then there is no run to pause.
  Pause->SetEnabled(false);

  Temps->SetPosition(state.IDt);
  CalDt();
  CurRotaV1->SetPosition(state.IDy1);
  // Needs the divide button already restored. With saved position 9 and divide down, Dy becomes
  // 1e-4 / 1e9 = 1e-13 and the range text ".1pA", which the next line reads back from the state.
  CalDy(state.IDy1, DivW->Down(), state);
  Volts1->SetCaption(RangeText(state));
  // The trace and the offset read-out scale by Dy1, so it must follow each change of Dy, as in
  // DivWClick.
  state.Dy1 = state.Dy;

  // Attached last, so that the positions set above fire nothing.
  CurRotaV1->OnChange = [this](TObject* s) { DivWClick(s); };
  V50A1->OnChange = [this](TObject* s) { V50A1Change(s); };
  Temps->OnChange = [this](TObject* s) { TempsChange(s); };
}

}  // namespace panel
