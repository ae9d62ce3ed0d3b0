/*
 * Turns the command line into an exit status: the arguments are parsed, then a run reads the
 * netlist file whole, parses it and prints the circuit's listing. Status 0 means help or a netlist
 * without errors, 2 bad arguments, an unreadable file or netlist errors, 3 an exception.
 */
#include "workbench/workbench_main.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "workbench/circuit_listing.h"
#include "workbench/command_line.h"
#include "workbench/netlist_parser.h"

namespace wb {
namespace {

// Binary mode keeps CRLF line ends as they are in the file. An empty file succeeds with empty
// text; if opening fails, text is left untouched.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

int Run(const RunOptions& o) {
  std::string text;
  if (!ReadFile(o.file, text)) {
    std::cerr << o.file << ": cannot be read\n";
    return 2;
  }
  const ParseResult parsed = ParseNetlist(text);
  if (!parsed.errors.empty()) {
    // Reports every error, not just the first, and returns before any listing reaches standard
    // output.
    for (const NetlistError& e : parsed.errors) std::cerr << o.file << ":" << e.line << ": " << e.what << "\n";
    return 2;
  }
  if (!o.quiet) std::cout << CircuitListing(parsed.netlist);
  return 0;
}

}  // namespace

int WorkbenchMain(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = ParseCommandLine(args);
    switch (cl.action) {
      case CommandLine::Action::Help:
        std::cout << UsageText();
        return 0;
      case CommandLine::Action::Error:
        std::cerr << "workbench: " << cl.error << "\n" << UsageText();
        return 2;
      case CommandLine::Action::Run:
        return Run(cl.run);
    }
  } catch (const std::exception& e) {
    std::cerr << "workbench: " << e.what() << "\n";
  }
  // Reached after the handler above has printed a caught exception.
  return 3;
}

}  // namespace wb
