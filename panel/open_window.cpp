// Opening an instrument window: the last step of ChangeCompo.
#include "host/open_window.h"

#include "host/records.h"
#include "panel/mesure.h"
#include "widgets/application.h"

namespace host {

// [ui thread]
bool OpenInstrumentWindow(TPVDll state) noexcept {
  if (state == nullptr) return false;
  try {
    // The window's creation reads the instrument's record: an index outside
    // the table opens nothing.
    AtVar(state->PA, state->IPosDroit);
    auto* window = new panel::TMesure(widgets::Application, state);
    state->PMesure = window;
    window->Show();
    return true;
  } catch (...) {
    // A failed construction has freed the form again; the state is the
    // caller's.
    state->PMesure = nullptr;
    return false;
  }
}

}  // namespace host
