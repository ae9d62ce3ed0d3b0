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

// The same for at most `most` bytes of `text` (cut where a character
// begins), followed by " ... (N more bytes)" when there is more: a message
// that quotes a runaway line stays a line.
std::string Printable(std::string_view text, size_t most);

}  // namespace wb
