/*
 * Turns a parsed netlist into the list of parts to place, with their value texts, numbers, pin
 * links and the instruments to open. PlanPlacement indexes names and couplings, builds one part
 * per placed element and adds the ground. Then it assigns numbers, and only after that turns
 * dependencies into designators, which contain those numbers. Links, `partIndex` and the chosen
 * instruments all refer to positions in plan.parts, so parts may be appended but not reordered or
 * removed. Problems found on the way are collected in the result, so a caller has to look at its
 * errors before using the plan.
 */
#include "workbench/placing/placement_plan.h"

#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

#include "workbench/placing/designators.h"
#include "workbench/netlist/netlist_parser.h"
#include "workbench/netlist/statements.h"

namespace wb {
namespace {

// Kinds of our component libraries (RNumCompo of a placed component).
constexpr uint16_t kKindGround = 0;
// Kind numbers repeat between libraries: 1 is a resistor, a voltage source, a diode or a VCVS. A
// kind means something only together with its library.
constexpr uint16_t kKindResistor = 1, kKindCapacitor = 2, kKindInductor = 3, kKindCoupled = 4;
constexpr uint16_t kKindVoltage = 1, kKindCurrent = 2, kKindCccs = 3;
constexpr uint16_t kKindDiode = 1;
constexpr uint16_t kKindVcvs = 1, kKindVccs = 2, kKindCcvs = 3;

std::string WaveText(const SourceValue& s) {
  const char* fn = nullptr;
  switch (s.wave.kind) {
    // A source without a wave returns here, so `fn` is set whenever the code below the switch
    // runs.
    case SourceWave::Kind::None: return NumberText(s.dc);
    case SourceWave::Kind::Pulse: fn = "PULSE("; break;
    case SourceWave::Kind::Sin: fn = "SIN("; break;
    case SourceWave::Kind::Pwl: fn = "PWL("; break;
    case SourceWave::Kind::Exp: fn = "EXP("; break;
  }
  std::string out = fn;
  for (size_t i = 0; i < s.wave.args.size(); ++i) out += (i ? " " : "") + NumberText(s.wave.args[i]);
  out += ")";
  // The delay is written only when it is not 0, but a repeat value whenever it is present, even 0.
  // Points 0 0 1 5 with a delay of 2 give "PWL(0 0 1 5) TD=2".
  if (s.wave.pwlDelay != 0) out += " TD=" + NumberText(s.wave.pwlDelay);
  if (s.wave.pwlRepeat) out += " R=" + NumberText(*s.wave.pwlRepeat);
  return out;
}

std::string ValueWithIc(const Element& e) {
  std::string t = NumberText(e.value);
  // Tests presence, not value, so an initial condition of 0 is written as " IC=0".
  if (e.ic) t += " IC=" + NumberText(*e.ic);
  return t;
}

// Diode parameters for the model and the element's area factor: the area
// multiplies IS and divides RS; IBV, the current that places the breakdown
// knee, stays as the model gives it, as simulators read it.
std::string DiodeText(const Element& e, const Model& m, std::string& error) {
  // Keys are compared as stored, so they have to be in lower case already.
  static const std::set<std::string> known = {"is", "n", "rs", "bv", "ibv"};
  std::string out;
  for (const auto& [key, value] : m.params) {
    if (known.count(key) == 0) {
      error = ".model " + m.name + ": parameter '" + key + "' is not supported (IS N RS BV IBV are)";
      return {};
    }
    double v = value;
    // With an area of 2, is=1e-14 and rs=10 become is=2e-14 and rs=5.
    if (key == "is") v *= e.area;
    if (key == "rs") v /= e.area;
    out += (out.empty() ? "" : " ") + Lower(key) + "=" + NumberText(v);
  }
  // A model without IS leaves nothing for the area to multiply, so the default of 1e-14 is written
  // out scaled: an area of 2 gives is=2e-14. With an area of 1 the text stays without it.
  if (e.area != 1) {
    bool haveIs = false;
    for (const auto& p : m.params) haveIs |= p.first == "is";
    if (!haveIs) out += (out.empty() ? "" : " ") + std::string("is=") + NumberText(1e-14 * e.area);
  }
  return out;
}

}  // namespace

// The order here is the order in which LoadLibraries loads the files and so their order in the
// host's table. The list is built once and lives as long as the program, so references to its
// entries stay valid.
const std::vector<LibraryInfo>& Libraries() {
  static const std::vector<LibraryInfo> libs = {
      {Library::Basis, "basis.dll", 0x2E808424},     {Library::Passive, "passive.dll", 0x2E808430},
      {Library::Sources, "sources.dll", 0x2E808431}, {Library::Semis, "semis.dll", 0x2E808432},
      {Library::Controlled, "controlled.dll", 0x2E808433},
      {Library::Instrument, "quellmar.dll", kInstrumentCode},
  };
  return libs;
}

const LibraryInfo& InfoOf(Library l) {
  for (const LibraryInfo& i : Libraries())
    if (i.library == l) return i;
  throw std::logic_error("unknown library");
}

// Without a precision std::to_chars gives the shortest text that reads back as the same double,
// independent of the locale: 0.1 stays "0.1". That text fits well within the 64 bytes.
std::string NumberText(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

PlanResult PlanPlacement(const Netlist& n, const std::vector<std::string>& instruments) {
  PlanResult r;
  PlacementPlan& plan = r.plan;
  auto fail = [&](int line, std::string what) { r.errors.push_back({line, std::move(what)}); };

  std::map<std::string, const Element*> byName;
  std::map<std::string, const Model*> models;
  // The maps hold pointers into `n`, not copies. Element names are folded to lower case here,
  // while references are looked up as they stand, so those must already be in lower case.
  for (const Element& e : n.elements) byName[Lower(e.name)] = &e;
  for (const Model& m : n.models) models[m.name] = &m;

  // Inductors taken into a coupled pair, with the coupling that takes them.
  std::map<std::string, const Element*> coupledBy;
  // This runs before any part is built because an inductor may stand ahead of its coupling in the
  // netlist.
  for (const Element& e : n.elements) {
    if (e.kind != Element::Kind::Coupling) continue;
    for (const std::string& l : e.refs) {
      // emplace keeps the first coupling of an inductor, so the message can name it. A coupling
      // that names the same inductor twice is refused here as well.
      const auto [it, fresh] = coupledBy.emplace(l, &e);
      if (!fresh) fail(e.line, e.name + ": " + l + " is already coupled by " + it->second->name +
                                   " (one coupling per inductor is supported)");
    }
  }

  std::set<std::string> refusedModels;                        // diode models already named as unusable
  std::map<std::string, size_t> partIndex;                    // lower-case element name -> part
  for (const Element& e : n.elements) {
    PlacedPart p;
    p.source = e.name;
    p.line = e.line;
    p.pinNodes = e.nodes;
    const bool isInstrument = IsInstrument(e);
    const Designator d = SplitName(e.name, isInstrument);
    p.type = d.type;
    switch (e.kind) {
      case Element::Kind::Resistor:
      case Element::Kind::Capacitor:
        p.library = Library::Passive;
        p.kind = e.kind == Element::Kind::Resistor ? kKindResistor : kKindCapacitor;
        p.paramText = ValueWithIc(e);
        break;
      case Element::Kind::Inductor:
        // The inductor gets no part of its own; its name is entered in `partIndex` by the
        // coupling.
        if (coupledBy.count(Lower(e.name))) continue;  // placed with its coupling
        p.library = Library::Passive;
        p.kind = kKindInductor;
        p.paramText = ValueWithIc(e);
        break;
      case Element::Kind::Coupling: {
        const Element* l1 = byName.at(e.refs[0]);
        const Element* l2 = byName.at(e.refs[1]);
        p.library = Library::Passive;
        p.kind = kKindCoupled;
        // The first inductor's two nodes come first, then the second's, matching L1 and L2 in the
        // value text.
        p.pinNodes = {l1->nodes[0], l1->nodes[1], l2->nodes[0], l2->nodes[1]};
        p.paramText = "L1=" + NumberText(l1->value) + " L2=" + NumberText(l2->value) + " K=" + NumberText(e.value);
        if (l1->ic) p.paramText += " IC1=" + NumberText(*l1->ic);
        if (l2->ic) p.paramText += " IC2=" + NumberText(*l2->ic);
        // The name must stay in front of the first blank: the numbering below cuts the source
        // there to get "K1" back from "K1 (L1, L2)".
        p.source = e.name + " (" + l1->name + ", " + l2->name + ")";
        // The size is the position this part takes when it is appended after the switch. A
        // dependency on either inductor thus leads to the coupled part.
        partIndex[e.refs[0]] = plan.parts.size();
        partIndex[e.refs[1]] = plan.parts.size();
        break;
      }
      case Element::Kind::VoltageSource:
        // An instrument leaves the switch without a value text; any other voltage source falls
        // through and is treated like a current source.
        if (isInstrument) {
          p.library = Library::Instrument;
          p.kind = 0;
          p.instrument = true;
          break;
        }
        [[fallthrough]];
      case Element::Kind::CurrentSource:
        p.library = Library::Sources;
        p.kind = e.kind == Element::Kind::VoltageSource ? kKindVoltage : kKindCurrent;
        p.paramText = WaveText(e.source);
        break;
      case Element::Kind::Diode: {
        p.library = Library::Semis;
        p.kind = kKindDiode;
        // A model the diodes cannot use is named once, at its own line.
        const Model& m = *models.at(e.model);
        std::string error;
        p.paramText = DiodeText(e, m, error);
        // The insert is reached only with an error and succeeds once per model, so ten diodes of
        // one bad model give one message.
        if (!error.empty() && refusedModels.insert(m.name).second) fail(m.line, error);
        break;
      }
      case Element::Kind::CurrentControlledCurrent:
        p.library = Library::Sources;
        p.kind = kKindCccs;
        p.paramText = NumberText(e.value);
        p.dependency = e.refs[0];  // resolved to a designator below
        break;
      case Element::Kind::CurrentControlledVoltage:
        p.library = Library::Controlled;
        p.kind = kKindCcvs;
        p.paramText = NumberText(e.value);
        // Still an element name here; it is replaced by a designator once the numbers are known.
        p.dependency = e.refs[0];
        break;
      case Element::Kind::VoltageControlledVoltage:
      case Element::Kind::VoltageControlledCurrent:
        p.library = Library::Controlled;
        p.kind = e.kind == Element::Kind::VoltageControlledVoltage ? kKindVcvs : kKindVccs;
        p.paramText = NumberText(e.value);
        break;
    }
    // A part with too long a text is still added, so the positions of later parts do not depend on
    // errors.
    if (p.paramText.size() > kParamTextMaxUnits)
      fail(e.line, e.name + ": its value text is " + std::to_string(p.paramText.size()) +
                       " characters long; a host record holds " + std::to_string(kParamTextMaxUnits));
    partIndex[Lower(e.name)] = plan.parts.size();
    plan.parts.push_back(std::move(p));
  }

  // Node 0 is the ground: one ground component on it.
  bool groundUsed = false;
  for (const PlacedPart& p : plan.parts)
    for (const std::string& node : p.pinNodes) groundUsed |= node == kGroundNode;
  // Appended after all elements, so the positions already stored in `partIndex` stay right.
  if (groundUsed) {
    PlacedPart g;
    g.library = Library::Basis;
    g.kind = kKindGround;
    g.type = "Gnd";
    g.pinNodes = {kGroundNode};
    g.source = "node 0";
    plan.parts.push_back(std::move(g));
  } else {
    plan.warnings.push_back("no element touches node 0: the circuit has no ground");
  }

  // Numbers, unique per library code.
  std::vector<NumberRequest> requests;
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    const PlacedPart& p = plan.parts[i];
    NumberRequest q;
    q.code = InfoOf(p.library).code;
    // The ground's source, "node 0", is a description and not an element name, so its number is
    // not taken from it.
    if (p.library != Library::Basis) {
      // Without a blank, find returns npos and substr keeps the whole name.
      const std::string name = p.source.substr(0, p.source.find(' '));
      q.wanted = SplitName(name, p.instrument).number;
    } else {
      q.wanted = 1;
    }
    requests.push_back(q);
  }
  try {
    // Numbers are shared by all parts of one library, whatever their letter. For R1, C1 and L2,
    // all in the passive library, R1 keeps 1 and L2 keeps 2, while C1 gets 3, the lowest number
    // left, and a note says so.
    const std::vector<uint16_t> numbers = AssignNumbers(requests);
    for (size_t i = 0; i < plan.parts.size(); ++i) {
      PlacedPart& p = plan.parts[i];
      p.number = numbers[i];
      const std::string name = p.source.substr(0, p.source.find(' '));
      const Designator d = SplitName(name, p.instrument);
      // A name without a usable number, such as "Rload", gets a number without a note, since it
      // asked for none.
      if (p.library != Library::Basis && d.number && *d.number != p.number)
        plan.notes.push_back(name + " is placed as " + p.Designator() + " (numbers are unique within a library)");
    }
  } catch (const std::exception& e) {
    fail(0, e.what());
  }
  // Comes after the numbering because a designator includes the number; taken earlier, it could
  // name another part.
  for (PlacedPart& p : plan.parts)
    if (!p.dependency.empty()) p.dependency = plan.parts.at(partIndex.at(p.dependency)).Designator();

  // The instruments to open.
  std::vector<int> all;
  std::string names;
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    if (!plan.parts[i].instrument) continue;
    all.push_back(static_cast<int>(i));
    // The leading letter is dropped for display: VIns1 is listed as "Ins1".
    names += (names.empty() ? "" : ", ") + plan.parts[i].source.substr(1);
  }
  // "all" counts as the whole request only when it stands alone; beside other names it is refused
  // in the loop below.
  const bool every = instruments.size() == 1 && Lower(instruments[0]) == "all";
  if (all.empty()) {
    // An instrument written inside a subcircuit becomes an ordinary source
    // named after its instance ("V.X1.VIns1").
    std::string nested;
    for (const Element& e : n.elements) {
      const size_t dot = e.name.rfind('.');
      if (nested.empty() && dot != std::string::npos && e.kind == Element::Kind::VoltageSource) {
        // A copy under the last part of the name is put to the same IsInstrument test:
        // "V.X1.VIns1" is tried as "VIns1". The first match is enough for the message.
        Element inner = e;
        inner.name = e.name.substr(dot + 1);
        if (IsInstrument(inner)) nested = e.name;
      }
    }
    if (!nested.empty())
      fail(0, "the netlist has no instrument: " + nested + " comes from a subcircuit, and an instrument must be on "
              "the netlist's top level; move its 0 V source ('VIns1 a b 0') out of the .subckt");
    else
      fail(0, "the netlist has no instrument: add a 0 V source named VIns1 in series "
              "with the branch to measure ('VIns1 a b 0')");
  } else if (instruments.empty()) {
    // Without a request the first instrument in netlist order is opened.
    plan.instruments = {all[0]};
  } else if (every) {
    plan.instruments = all;
  } else {
    // The set finds names given twice, even in different spellings, and sorts by position, so the
    // instruments come out in netlist order whatever order was asked for.
    std::set<int> chosen;
    for (const std::string& name : instruments) {
      const std::string wanted = Lower(name);
      int found = -1;
      for (int i : all) {
        const PlacedPart& p = plan.parts[static_cast<size_t>(i)];
        // Accepts the designator, the netlist name without its first letter or the full name, in
        // upper or lower case.
        if (Lower(p.Designator()) == wanted || Lower(p.source.substr(1)) == wanted || Lower(p.source) == wanted)
          found = i;
      }
      if (wanted == "all") {
        fail(0, "--instrument all opens every instrument and takes no other names");
      } else if (found < 0) {
        fail(0, "the netlist has no instrument " + name + " (it has " + names + ")");
      } else if (!chosen.insert(found).second) {
        fail(0, "the instrument " + plan.parts[static_cast<size_t>(found)].source.substr(1) + " is named twice");
      }
    }
    plan.instruments.assign(chosen.begin(), chosen.end());
  }

  // Built after the ground was added, so the pins on node 0 link to it and that node has at least
  // two pins. The outer index is the position in plan.parts, and plan.links keeps that shape.
  std::vector<std::vector<std::string>> pinNodes;
  for (const PlacedPart& p : plan.parts) pinNodes.push_back(p.pinNodes);
  plan.links = LinkPins(pinNodes);
  // A node with one pin is only a warning; that pin simply has no link.
  for (const std::string& node : DanglingNodes(pinNodes))
    plan.warnings.push_back("node " + node + " has only one connection");
  return r;
}

}  // namespace wb
