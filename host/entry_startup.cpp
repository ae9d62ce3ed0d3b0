// Start-up entry point: the host hands over its windows, language and
// library table.
#include "host/boundary.h"
#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/instrument_record.h"
#include "host/library_state.h"
#include "widgets/text_metrics.h"

extern "C" QM_EXPORT void PElectro(uint64_t appHandle, uint64_t mainWindow, uint16_t language,
                                   TabDll* tabDll) {
  host::GuardedVoid([&] {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    const host::LibraryTableScan scan = host::ScanLibraryTable(tabDll);
    if (scan.numlibFound) host::SetNumericalLibrary(scan.numlibHandle);
    host::SetApplicationOwner(appHandle);
    host::SetHostMainWindow(mainWindow);
    host::SetCurrentLanguage(language);
  });
  // The instrument's window draws text at the end of the first run: its
  // fonts' set-up starts now, beside the host's own start.
  host::GuardedVoid([] { widgets::PrepareText(); });
}
