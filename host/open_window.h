// Creating and showing an instrument window, the last step of ChangeCompo.
#pragma once

#include "host/state.h"

namespace host {

// [ui thread] Creates the instrument window with the application object as
// owner and `state`, stores the window in state->PMesure and shows it (not
// modal). On success the window owns the state's first reference and releases
// it when it is destroyed; returns true. On failure nothing keeps the state:
// returns false and the caller releases it. Called without the library lock.
// Must not throw.
bool OpenInstrumentWindow(TPVDll state) noexcept;

}  // namespace host
