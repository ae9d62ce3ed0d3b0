// --save: the instrument's settings written back into its netlist file.
//
// The file is read again when the run is over and only its settings line
// changes, so that edits made during the run are kept; a file changed in a
// way that leaves no one place for the line is left as it is, and so is a
// file whose settings line is already the one to write. The new text
// goes into a file of a unique name beside the real file (through a symbolic
// link, to its target), which then takes the real file's place with its mode
// and owner; a file with several names (hard links) is rewritten in place
// instead, so that every name sees the change. A read-only file, or one the
// user may not write, is refused.
#pragma once

#include <string>
#include <string_view>

#include "workbench/netlist/netlist.h"

namespace wb {

// `anchor`: the instrument's line as the run read it, before which the
// settings go when the file has no settings line of the instrument. False
// with `error`, a sentence after the file's name.
bool SaveSettings(const std::string& path, const InstrumentSettings& s, std::string_view anchor, std::string& error);

}  // namespace wb
