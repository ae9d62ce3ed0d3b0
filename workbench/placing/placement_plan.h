// What the workbench places for a netlist, decided before anything is
// loaded: one placed component per element (coupled inductors and their
// coupling become one four-pin component), a ground for node 0, the
// libraries that provide them, their designators, parameter texts,
// dependencies and pin links.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbench/netlist/netlist.h"
#include "workbench/placing/pin_links.h"

namespace wb {

// The component libraries the workbench loads, in library-table order.
enum class Library { Basis, Passive, Sources, Semis, Controlled, Instrument };

struct LibraryInfo {
  Library library;
  const char* file;  // module file beside the program
  uint32_t code;     // component code of its components
};

// Library table order: the ground and shunt library first, so that the
// instrument's own branch record (code of the basis library) finds it.
const std::vector<LibraryInfo>& Libraries();
const LibraryInfo& InfoOf(Library l);

// Component code under which the workbench registers the instrument library.
inline constexpr uint32_t kInstrumentCode = 0x2E808425;

// Longest parameter text a host record holds (entries 0 and 2 .. 16).
inline constexpr size_t kParamTextMaxUnits = 16 * 16;

struct PlacedPart {
  Library library = Library::Basis;
  uint16_t kind = 0;                 // RNumCompo selecting the library's kind
  std::string type;                  // RTypCompo
  uint16_t number = 0;               // RangCompo
  std::string paramText;             // ASCII parameter text (entries 0, 2 .. 16)
  std::string dependency;            // designator in entry 1 (empty: none)
  std::vector<std::string> pinNodes; // node of each pin
  std::string source;                // the netlist names it stands for
  int line = 0;                      // line of its element (0 for the ground)
  bool instrument = false;
  std::string Designator() const { return type + std::to_string(number); }
};

struct PlacementPlan {
  std::vector<PlacedPart> parts;
  std::vector<std::vector<std::optional<PinRef>>> links;  // per part and pin
  std::vector<int> instruments;        // indices of the instruments to open, in netlist order
  std::vector<std::string> warnings;   // things that may keep the circuit from running
  std::vector<std::string> notes;      // renumbered designators
};

struct PlanResult {
  PlacementPlan plan;
  std::vector<NetlistError> errors;
};

// `instruments`: those to open, each named as its designator ("Ins3") or its
// netlist name ("VIns3"), or "all"; none for the first instrument.
PlanResult PlanPlacement(const Netlist& n, const std::vector<std::string>& instruments);

// Shortest text that reads back as exactly `v`.
std::string NumberText(double v);

}  // namespace wb
