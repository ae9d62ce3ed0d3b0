// TMesure: the instrument window of one placed current probe.
//
// Built from the form description TMESURE; its dials and buttons write the
// display settings into the instrument state and into three text fields of
// the instrument's host record; the simulation worker feeds it through the
// window messages 1025 (new display step) and 1024 (measured current).
//
// Ownership: the window holds the state's first reference and drops it in
// FormDestroy, after clearing the state's PMesure. A worker started by the
// power button holds its own reference, so a window closed right after a
// power-off click never frees a state that a finishing worker still uses.
//
// Every member runs on the ui thread (the thread that created the window).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "engine/run_window.h"
#include "host/state.h"
#include "panel/trace_plotter.h"
#include "widgets/widgets.h"

namespace panel {

class TMesure : public widgets::TForm, public TRunWindow {
 public:
  using TObject = widgets::TObject;

  // [ui thread] Stores the state, then builds the form from its description
  // TMESURE, which runs FormCreate. Throws when the description cannot be
  // loaded or FormCreate fails; the state is then left to the caller.
  TMesure(widgets::TApplication* Appli, TPVDll APDllF);
  ~TMesure() override;

  // --- controls, in declaration order --------------------------------------
  widgets::TStatusBar* Erreur = nullptr;
  widgets::TPanel* Panel3 = nullptr;
  widgets::TGroupBox* GroupBox8 = nullptr;
  widgets::TGroupBox* GroupBox2 = nullptr;
  widgets::TJvLED* V50LED = nullptr;
  widgets::TJvDialButton* CurRotaV1 = nullptr;
  widgets::TGroupBox* GroupBox3 = nullptr;
  widgets::TGroupBox* PoVI = nullptr;
  widgets::TJvDialButton* V50A1 = nullptr;
  widgets::TJvLED* LED1 = nullptr;
  widgets::TJvTransparentButton* AM = nullptr;
  widgets::TLabel* Pow1 = nullptr;
  widgets::TJvTransparentButton* DivW = nullptr;
  widgets::TCheckBox* log1 = nullptr;
  widgets::TLabel* Paus2 = nullptr;
  widgets::TJvTransparentButton* Pause = nullptr;
  widgets::TJvTransparentButton* Reset = nullptr;
  widgets::TPopupMenu* PopupVide = nullptr;
  widgets::TJvDialButton* Temps = nullptr;
  widgets::TLabel* LTemps = nullptr;
  widgets::TLabel* Volts1 = nullptr;
  widgets::TLabel* Edit1 = nullptr;
  widgets::TLabel* Tps = nullptr;
  widgets::TLabel* BEnreg = nullptr;
  widgets::TLabel* DPos = nullptr;
  widgets::TJvLED* TosciLED1 = nullptr;
  widgets::TMaskEdit* T2 = nullptr;
  widgets::TImage* Image1 = nullptr;

  // True exactly while the time-base dial stands at "Off"; decides whether
  // the host hears of power on and off (message 1026).
  bool Allume = false;
  // The instrument state; set before anything else runs.
  TPVDll PDDllF = nullptr;

  // --- life cycle ------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, widgets::TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  bool FormHelp(uint16_t Command, intptr_t Data, bool& CallHelp);

  // --- power and pause ---------------------------------------------------------
  void AMClick(TObject* Sender);
  void PauseClick(TObject* Sender);

  // --- time base, ranges, position ------------------------------------------------
  void CalDt();
  static void CalDy(int32_t position, bool divided, TVarDll& state);
  void TempsChange(TObject* Sender);
  void TempsMouseUp(TObject* Sender, widgets::TMouseButton Button, widgets::TShiftState Shift,
                    int X, int Y);
  void DivWClick(TObject* Sender);
  void V50A1Change(TObject* Sender);
  void ResetClick(TObject* Sender);

  // --- display updates (messages from the worker) ---------------------------
  void WMAffMesTd(widgets::TMessage& Message);  // 1024: measured current
  void WMAffLedMe(widgets::TMessage& Message);  // 1025: new display step

  // --- TRunWindow: what a run changes in its window --------------------------
  plat::Hwnd RunWindowHandle() const override;    // [any thread]
  std::u16string RunCaption() const override;     // [ui thread]
  bool RunAllume() const override;                // [ui thread]
  void ResetPowerButton(const std::u16string& offCaption) override;   // [ui thread]
  void ResetPauseButton() override;               // [ui thread]
  void SetStatusPanel(int panel, const std::u16string& text) override;  // [ui thread]
  void RestoreDefaultCursor() override;           // [ui thread]

 protected:
  // [ui thread] Starts the run's worker with the state and this window as
  // the target of its messages; returns it (nullptr: none started). Tests
  // of the window alone replace it.
  virtual TCalMesure* StartWorker();

 private:
  void BindControls();
  // The instrument's entry of the host's component table; throws
  // host::RangeError when the index is outside the table.
  AComposant& Record() const;
  void DeleteOwnOscFile() const;
  void PowerOn();
  void PowerOff();
  // Status line of power on / off: the message, date, " time ", time of day.
  static std::u16string StatusLine(uint16_t message);
  // Seconds of the end-time field; 1e37 when it reads zero.
  double EndTime() const;
  // Restores the trace background, erasing the trace.
  void ReloadBackground();
  // Shows the current that the position dial offsets, through the numerical
  // library's FloatToStrElc; reports its absence with `errorNumber`.
  void UpdateDPos(int errorNumber);
  // Runs an event handler; an error (an index out of range) is shown in the
  // status bar's second panel instead of leaving the handler. A template,
  // so that the handlers of every display step call their bodies directly.
  template <class Body>
  void Guard(const Body& body) {
    try {
      body();
    } catch (const std::exception& e) {
      ShowHandlerError(e.what());
    } catch (...) {
      ShowHandlerError("error");
    }
  }
  void ShowHandlerError(const char* what);

  TracePlotter tracePlotter_;  // draws the trace on Image1
  // Texts of the current and time read-outs, rebuilt at each display step in
  // storage kept from the last one.
  std::u16string readingText_;
  std::u16string timeText_;
};

}  // namespace panel
