/*
 * Fills host records in place, setting only the fields named here so that the rest of each record
 * survives, and scans the host's library table.
 */
#include "host/instrument_record.h"

#include "host/identity.h"

namespace host {

void WriteGeometry(AComposant& c) {
  c.BX = 16;
  c.BY = 16;
  c.RNbBorn = 2;
  c.RBorne[0].XBorn = 8;
  c.RBorne[0].YBorn = 0;
  c.RBorne[0].RienB = 0;
  c.RBorne[1].XBorn = 8;
  c.RBorne[1].YBorn = 15;
  c.RBorne[1].RienB = 0;
}

void PlaceInstrument(AComposant& c) {
  WriteGeometry(c);
  SetFieldText(c.RTypCompo, kTypeName);
  c.RInterdit = kRInterditNormal;
}

void WriteBranchRecord(RComposant& r, uint16_t componentIndex, uint16_t rangCompo) {
  // Clears all ten values first so that no earlier contents remain beside the one non-zero entry
  // set below.
  for (double& v : r.RDonne) v = 0.0;
  r.RComposant = kGroundCode;
  r.RNumCompo = kInstrumentNumCompo;
  r.AffiCompo = componentIndex;
  r.LienCompo = 0;
  r.RangCompo = rangCompo;
  r.RNbBorn = 2;
  r.RABorn[0] = 0;
  r.RABorn[1] = 1;
  r.RDonne[0] = 0.01;
  r.RDonne[1] = 0.0;
}

LibraryTableScan ScanLibraryTable(TabDll* table) {
  LibraryTableScan scan;
  const int64_t n = CountVar(table);
  for (int64_t i = 0; i < n; ++i) {
    // Bound by reference, not copied, because the Divers write below must reach the table's own
    // entry.
    TabLibDll& e = table->At(i);
    if (e.Handle == 0) break;
    if (NameEqualsLower(e, kNumlibFileName)) {
      scan.numlibFound = true;
      scan.numlibHandle = e.Handle;
    } else if (NameEqualsLower(e, kOwnFileName)) {
      e.Divers = 0;
    }
  }
  return scan;
}

}  // namespace host
