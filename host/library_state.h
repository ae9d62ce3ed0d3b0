// Library-wide state shared by the entry points, the instrument windows and
// the workers: the library lock, the host's main window, the numerical
// library's module and the owner of the library's windows. All start at 0.
// The handles are written by entry points under the library lock and read
// from any thread (atomic, so a reader never sees a torn value).
#pragma once

#include "plat/sync.h"
#include "plat/types.h"

namespace host {

// [any thread] The library-wide lock: created when the module is loaded,
// deleted when it is unloaded. Entry points that write shared state hold it;
// no one holds it while sending a window message or creating a window.
plat::CriticalSection& LibraryLock();

// [any thread] The host main window, target of every report (0 until PElectro).
plat::Hwnd HostMainWindow();
void SetHostMainWindow(plat::Hwnd window);

// [any thread] The numerical library's module handle (0 when the host's
// library table has no "halvoric.dll" entry or before PElectro).
plat::ModuleHandle NumericalLibrary();
void SetNumericalLibrary(plat::ModuleHandle module);

// [any thread] The application window handle that owns the library's windows
// and is passed on as the first argument of other libraries' entry points.
plat::Hwnd ApplicationOwner();
void SetApplicationOwner(plat::Hwnd window);

}  // namespace host
