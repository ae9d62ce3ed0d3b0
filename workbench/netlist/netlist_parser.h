// Reading a SPICE-subset netlist into a Netlist, with every fault located by
// its line. No file access but through the source's reader (.include).
#pragma once

#include <string_view>
#include <vector>

#include "workbench/netlist/netlist.h"
#include "workbench/netlist/netlist_expand.h"

namespace wb {

struct ParseResult {
  Netlist netlist;
  std::vector<NetlistError> errors;  // in line order; the netlist is unusable when not empty
};

// Errors after which the rest of a file is not read (a binary or garbled
// file would otherwise be read line by line to its end).
inline constexpr size_t kMaxNetlistErrors = 1000;

// `source`: where .include finds its files (by default it has none).
ParseResult ParseNetlist(std::string_view text, const NetlistSource& source = {});

// Whether the element is an instrument: a voltage source named V followed by
// "Ins" (any case) and an optional number, e.g. "VIns3".
bool IsInstrument(const Element& e);

// Parses the text of a "*@" settings comment ("Ins3 timebase=12 range=5
// divide=1"); false with `error` set when it cannot be read.
bool ParseSettingsComment(std::string_view text, InstrumentSettings& out, std::string& error);

}  // namespace wb
