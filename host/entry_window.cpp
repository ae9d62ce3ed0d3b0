// Opening an instrument: a fresh state, the host told, the window created.
#include "host/boundary.h"
#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/library_state.h"
#include "host/messages.h"
#include "host/open_window.h"
#include "host/state.h"

namespace {

// [ui thread] Opens one instrument window; see ChangeCompo.
void OpenInstrument(uint64_t appHandle, uint16_t index, uint16_t highestIndex, PPTa pa, PTabd pd,
                    PPTp parms, uint16_t language) {
  {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    host::SetCurrentLanguage(language);
  }
  // The component must exist before anything is allocated or sent.
  AComposant& component = host::AtVar(pa, index);

  TPVDll state = host::NewVarDll();
  state->IPosDroit = index;
  state->INbrComposant = highestIndex;
  state->PA = pa;
  state->PD = pd;
  state->Parms = parms;

  component.RInterdit = host::kRInterditOpen;
  host::SetApplicationOwner(appHandle);
  host::NotifyWindowOpening();

  if (!host::OpenInstrumentWindow(state)) {
    // No window took the state: free it and put the component back into its
    // normal state, telling the host the window is gone again.
    host::ReleaseVarDll(state);
    if (AComposant* again = pa->Find(index)) again->RInterdit = host::kRInterditNormal;
    host::NotifyWindowClosing();
  }
}

}  // namespace

extern "C" QM_EXPORT Boolean ChangeCompo(uint64_t appHandle, uint16_t index, uint16_t highestIndex, PPTa pa,
                                         PTabd pd, PPTp parms, uint16_t language) {
  host::GuardedVoid([&] { OpenInstrument(appHandle, index, highestIndex, pa, pd, parms, language); });
  return 0;
}
