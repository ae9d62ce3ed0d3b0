// What the instrument writes into the host's records: its geometry on the
// schematic, its placing, its branch record for a simulation, and the walk of
// the host's library table at start-up.
#pragma once

#include <cstdint>

#include "host/records.h"

namespace host {

// Image 16 x 16, two pins: pin 0 at (8, 0), pin 1 at (8, 15). Link fields and
// every other field are left as they are.
void WriteGeometry(AComposant& c);

// Geometry, type name "Ins" (the other units zero) and RInterdit 128.
void PlaceInstrument(AComposant& c);

// The instrument's single branch record: RDonne all 0 except RDonne[0] = 0.01,
// code 0x2E808424 / 2, AffiCompo, no dependency, RangCompo, two pins standing
// for component pins 0 and 1. Other fields keep their contents.
void WriteBranchRecord(RComposant& r, uint16_t componentIndex, uint16_t rangCompo);

// Result of walking the host's library table.
struct LibraryTableScan {
  bool numlibFound = false;  // an entry named "halvoric.dll" was seen
  uint64_t numlibHandle = 0; // its Handle (the last such entry)
};

// Walks the table from entry 0 until its end or the first entry with Handle 0:
// notes the numerical library's handle and sets Divers of this library's own
// entries to 0. A nil table variable or array is an empty table.
LibraryTableScan ScanLibraryTable(TabDll* table);

}  // namespace host
