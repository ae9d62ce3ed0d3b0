// TMesure: closing, destruction and help.
#include "engine/cal_mesure.h"
#include "host/messages.h"
#include "panel/library_table.h"
#include "panel/mesure.h"

namespace panel {

using namespace widgets;

// [ui thread] The window stays open while the power is on.
void TMesure::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) { CanClose = !AM->Down(); }

// [ui thread]
void TMesure::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
  Guard([this] {
    DeleteOwnOscFile();
    Record().RInterdit = host::kRInterditNormal;
  });
  // A worker switched off just before may still read the host's tables and
  // call its libraries; the host may free them as soon as it hears of the
  // closing, so it hears of it only once no worker is left. The wait runs
  // this thread's messages, so the worker's last calls here are answered.
  Guard([this] {
    if (PDDllF != nullptr) TCalMesure::StopAndWaitForWorkers(*PDDllF);
  });
  // The host hears of the closing also when the record could not be reached.
  host::NotifyWindowClosing();
  Action = TCloseAction::caFree;
}

// [ui thread] Gives back this library's activation and the window's
// reference to the state. A worker still finishing keeps the state alive by
// its own reference; it reaches the window only through its handle, which
// fails cleanly from now on.
void TMesure::FormDestroy(TObject* /*Sender*/) {
  TPVDll state = PDDllF;
  PDDllF = nullptr;
  if (state == nullptr) return;
  Guard([state] { ReleaseActivation(state->PD); });
  if (state->PMesure == this) state->PMesure = nullptr;
  host::ReleaseVarDll(state);
}

// [ui thread] The host shows the help: it gets this library's position in
// its library table. The toolkit's own help handling does nothing.
bool TMesure::FormHelp(uint16_t /*Command*/, intptr_t /*Data*/, bool& CallHelp) {
  Guard([this] {
    const auto position = HelpPosition(PDDllF->PD);
    if (!position) throw host::RangeError("library table: no entry for quellmar.dll");
    host::RequestHelp(*position);
  });
  CallHelp = false;
  return false;
}

}  // namespace panel
