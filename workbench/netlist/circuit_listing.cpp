/*
 * Turns a parsed netlist into lines of text: the title, one line per element in netlist order, and
 * the .tran times when there are any. KindName supplies the word in parentheses and tells
 * instruments apart before it looks at the element kind. A resistor reads like "  R1 (resistor) in
 * out: 1k".
 */
#include "workbench/netlist/circuit_listing.h"

#include <cstdio>

#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

const char* KindName(const Element& e) {
  if (IsInstrument(e)) return "instrument";
  switch (e.kind) {
    case Element::Kind::Resistor: return "resistor";
    case Element::Kind::Capacitor: return "capacitor";
    case Element::Kind::Inductor: return "inductor";
    case Element::Kind::VoltageSource: return "voltage source";
    case Element::Kind::CurrentSource: return "current source";
    case Element::Kind::Diode: return "diode";
    case Element::Kind::Coupling: return "coupling";
    case Element::Kind::CurrentControlledCurrent: return "current-controlled current source";
    case Element::Kind::VoltageControlledVoltage: return "voltage-controlled voltage source";
    case Element::Kind::VoltageControlledCurrent: return "voltage-controlled current source";
    case Element::Kind::CurrentControlledVoltage: return "current-controlled voltage source";
  }
  return "?";
}

}  // namespace

std::string CircuitListing(const Netlist& n) {
  std::string out = "circuit: " + n.title + "\n";
  for (const Element& e : n.elements) {
    std::string line = "  " + e.name + " (" + KindName(e) + ")";
    for (const std::string& node : e.nodes) line += " " + node;
    for (const std::string& r : e.refs) line += " " + r;
    // An instrument's value part is left out of its line even when it has one.
    if (!e.text.empty() && !IsInstrument(e)) line += ": " + e.text;
    out += line + "\n";
  }
  if (n.tran) {
    // %g keeps six significant digits, so a number takes at most 13 characters and both fit the
    // buffer; 1e-6 shows as 1e-06.
    char buf[96];
    std::snprintf(buf, sizeof buf, "  .tran step %g s, stop %g s\n", n.tran->step, n.tran->stop);
    out += buf;
  }
  return out;
}

}  // namespace wb
