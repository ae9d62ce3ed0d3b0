// Text from the netlist as the workbench echoes it to a terminal: control
// characters (terminal escape sequences among them) and bytes that are not
// UTF-8 are shown as \xNN, so that a binary or hostile file cannot drive the
// terminal.
#pragma once

#include <string>
#include <string_view>

namespace wb {

// Keeps printable UTF-8, blanks, tabs and line ends; escapes everything else.
std::string Printable(std::string_view text);

}  // namespace wb
