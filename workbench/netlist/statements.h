// The line structure of a SPICE netlist: the title line, comment lines,
// "+" continuations, inline comments, ".control" blocks and ".end". What is
// left are statements, each with the number of its first line, and the
// "*@" comment lines that carry the instrument settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbench/netlist/netlist.h"

namespace wb {

struct Statement {
  int line = 0;        // number of the statement's first line, from 1
  std::string text;    // its lines joined by a blank, inline comments removed
  std::string origin;  // where it came from when not from the file's own line: "lib.inc:3: ", "X1: "
};

struct StatementList {
  std::string title;                   // line 1, as written
  std::vector<Statement> statements;   // element and dot-command statements, in order
  std::vector<Statement> settings;     // "*@" lines, the text after "*@"
  std::vector<NetlistError> errors;    // line structure faults
};

// `titleLine`: whether line 1 is the title (a netlist) or a statement (an
// included file).
StatementList SplitStatements(std::string_view text, bool titleLine = true);

// Words of a statement: separated by blanks, tabs and commas; "(", ")" and
// "=" are words of their own.
std::vector<std::string> SplitWords(std::string_view statement);

// Lower-case copy of an ASCII text (other bytes unchanged).
std::string Lower(std::string_view text);

}  // namespace wb
