// Placeholder until the instrument window exists: opening a window fails, so
// ChangeCompo releases the state it created.
#include "host/open_window.h"

namespace host {

bool OpenInstrumentWindow(TPVDll /*state*/) noexcept { return false; }

}  // namespace host
