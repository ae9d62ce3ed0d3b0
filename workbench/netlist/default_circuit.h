// The circuit a run without a netlist file uses: the RC charging example
// (a 4 V step into 1 kohm and 1 uF, 1 ms per division for 10 divisions),
// compiled into the program from examples/rc.cir at build time so that the
// two never differ.
#pragma once

#include <string>
#include <string_view>

#include "workbench/cli/command_line.h"

namespace wb {

// The text of the embedded circuit, exactly as examples/rc.cir holds it.
std::string_view DefaultCircuitText();

// The name of the files a run of the embedded circuit writes: OUT/rc.png,
// OUT/rc.csv and OUT/rc.messages.txt, as a run of examples/rc.cir does.
inline constexpr const char* kDefaultCircuitName = "rc";

// How reports name the input: the file, or the embedded circuit.
std::string InputName(const RunOptions& o);

// The stem of the files written when none is named.
std::string OutputStem(const RunOptions& o);

}  // namespace wb
