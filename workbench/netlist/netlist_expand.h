// The statements of a netlist as a flat circuit: .include files read in
// (relative to the including file, at most kMaxIncludeDepth deep), .param
// values and every braced or quoted expression evaluated, and each
// subcircuit instance (X line) replaced by the subcircuit's statements with
// its own names ("R1" of X1 becomes "R.X1.R1", its inner node "n" becomes
// "x1.n", a .model dm written inside it "x1.dm"), as a netlist simulator
// flattens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "workbench/netlist/statements.h"

namespace wb {

inline constexpr int kMaxIncludeDepth = 8;
inline constexpr int kMaxSubcircuitDepth = 16;
// Most statements the subcircuits may expand to: instances that call
// several instances of a subcircuit that does the same grow exponentially.
inline constexpr size_t kMaxFlatStatements = 100'000;

// Reads an included file; false with `error`, a sentence after the name.
using IncludeReader = std::function<bool(const std::string& path, std::string& text, std::string& error)>;

struct NetlistSource {
  std::string path;      // the netlist's file, for relative includes (empty: the current folder)
  IncludeReader read;    // empty: .include is refused
};

// The flat statements; faults go into list.errors with their line.
void ExpandStatements(StatementList& list, const NetlistSource& source);

}  // namespace wb
