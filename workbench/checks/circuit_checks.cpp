/*
 * Reduces the netlist to a graph of two-terminal branches, sorted by how they behave at DC, and
 * looks in it for circuits that cannot be solved or whose result needs a warning. The Checker
 * constructor numbers the nodes, counts their pins and builds the branches; Run then lets one
 * check after another append its findings to a shared result, which it sorts by netlist line.
 * Connectivity questions go to a union-find, and a breadth-first search recovers the members of a
 * loop for the message. Three further checks compare the .tran, .ic and temperature settings with
 * how the run behaves.
 */
#include "workbench/checks/circuit_checks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <queue>
#include <set>

#include "workbench/netlist/netlist_parser.h"
#include "workbench/netlist/statements.h"

namespace wb {
namespace {

// What a two-terminal branch is to the topology.
enum class Role {
  Source,     // fixes its voltage: V, an instrument (0 V), the output of E and H
  Inductor,   // a short circuit at DC
  Conductor,  // R, D: conducts at DC
  Capacitor,  // open at DC
  Current,    // fixes its current: I, the output of F and G
};

// An element can own two branches: a four-node E gives a Source branch for its output and a
// Conductor branch for its control pins, both pointing to the same element.
struct Branch {
  const Element* element;
  int a, b;  // node indices
  Role role;
};

// Union-find over node indices. A Join that returns false means the two nodes were already
// connected, so the branch between them closes a loop; SourceLoops is built on that.
class Groups {
 public:
  explicit Groups(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  // Points the nodes it passes at their grandparents on the way up, which keeps later searches
  // short. The root it returns can change with the next Join, so roots are comparable only while
  // no Join comes between.
  int Find(int x) {
    while (parent_[static_cast<size_t>(x)] != x) x = parent_[static_cast<size_t>(x)] = parent_[static_cast<size_t>(parent_[static_cast<size_t>(x)])];
    return x;
  }
  bool Join(int a, int b) {
    a = Find(a), b = Find(b);
    if (a == b) return false;
    parent_[static_cast<size_t>(a)] = b;
    return true;
  }

 private:
  std::vector<int> parent_;
};

// An instrument is named as a 0 V source because a reader of the message would not otherwise see
// why it counts in a loop of voltage sources.
std::string Describe(const Element& e) {
  if (IsInstrument(e)) return e.name + " (instrument, a 0 V source)";
  return e.name;
}

// "A", "A and B", "A, B and C".
std::string Enumerate(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // Only the separator before the last item is " and ", so two items give no comma.
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

class Checker {
 public:
  Checker(const Netlist& n, const std::vector<std::string>& instruments) : netlist_(n) {
    for (const std::string& i : instruments) instruments_.insert(Lower(i));
    // Ground is entered before any element and so gets index 0, which DcPaths and
    // InstrumentCircuits rely on. Its pin count stays 0 if no element uses it.
    Node(kGroundNode);
    for (const Element& e : n.elements) {
      for (const std::string& node : e.nodes) {
        // Counts pins, not elements: an element with both ends on one node adds two, so that node
        // does not look like an open pin.
        ++pins_[Node(node)];
        touching_[Node(node)].push_back(&e);
      }
      // Stays empty for a coupling, which joins no nodes and gives no branch. For the other kinds
      // the first two nodes carry the role.
      std::optional<Role> role;
      switch (e.kind) {
        case Element::Kind::Resistor:
        case Element::Kind::Diode: role = Role::Conductor; break;
        case Element::Kind::Capacitor: role = Role::Capacitor; break;
        case Element::Kind::Inductor: role = Role::Inductor; break;
        case Element::Kind::VoltageSource: role = Role::Source; break;
        case Element::Kind::CurrentSource:
        case Element::Kind::CurrentControlledCurrent:
        case Element::Kind::VoltageControlledCurrent: role = Role::Current; break;
        case Element::Kind::VoltageControlledVoltage:
        case Element::Kind::CurrentControlledVoltage: role = Role::Source; break;
        case Element::Kind::Coupling: break;
      }
      if (role && e.nodes.size() >= 2) branches_.push_back({&e, Node(e.nodes[0]), Node(e.nodes[1]), *role});
      // E and G sense their control pins through a branch of 1 Gohm.
      if (e.nodes.size() == 4) branches_.push_back({&e, Node(e.nodes[2]), Node(e.nodes[3]), Role::Conductor});
    }
  }

  CircuitFindings Run() {
    SourceLoops();
    DcPaths();
    InstrumentCircuits();
    StartFromRest();
    StartTime();
    UnusedTemperature();
    // The sort is stable, so findings on the same line keep the order in which the checks above
    // ran.
    auto byLine = [](const NetlistError& a, const NetlistError& b) { return a.line < b.line; };
    std::stable_sort(found_.errors.begin(), found_.errors.end(), byLine);
    std::stable_sort(found_.warnings.begin(), found_.warnings.end(), byLine);
    return found_;
  }

 private:
  int Node(const std::string& name) {
    // The next free index is the current number of names; emplace leaves a known name with its old
    // index. The three vectors grow together, so an index from here is valid in names_, pins_ and
    // touching_ alike.
    const auto [it, fresh] = index_.emplace(name, static_cast<int>(names_.size()));
    if (fresh) {
      names_.push_back(name);
      pins_.push_back(0);
      touching_.emplace_back();
    }
    return it->second;
  }

  // The branches of `forest` on the path from node `from` to node `to`.
  std::vector<const Branch*> ForestPath(const std::vector<const Branch*>& forest, int from, int to) const {
    // Doubles as the set of visited nodes. As the forest has no loops, the path found is the only
    // one.
    std::map<int, std::pair<int, const Branch*>> came;  // node -> (previous node, branch)
    std::queue<int> q;
    q.push(from);
    came[from] = {from, nullptr};
    while (!q.empty()) {
      const int x = q.front();
      q.pop();
      if (x == to) break;
      for (const Branch* br : forest) {
        // A branch has no direction here, so it is tried from both ends.
        for (const auto& [p, o] : {std::pair{br->a, br->b}, std::pair{br->b, br->a}}) {
          if (p == x && !came.count(o)) {
            came[o] = {x, br};
            q.push(o);
          }
        }
      }
    }
    std::vector<const Branch*> path;
    // Walks back from the target, so the branches come out in reverse order. The result is empty
    // when both nodes are the same, which makes a self-connected branch a loop of one.
    for (int x = to; x != from && came.count(x); x = came[x].first) path.push_back(came[x].second);
    return path;
  }

  // Loops of voltage sources: an error; with inductors or with capacitors
  // (which hold their initial voltage at time 0): a warning.
  void SourceLoops() {
    // Inductors and capacitors get separate passes, each with a fresh forest. A loop of sources
    // alone turns up in both passes, and only the inductor pass reports it.
    for (const Role other : {Role::Inductor, Role::Capacitor}) {
      Groups g(names_.size());
      std::vector<const Branch*> forest;
      // Sources go in first, so a loop closed by a source contains only sources, and a mixed loop
      // is closed by an inductor or capacitor. With V1 and L1 both between nodes 1 and 0, V1
      // enters the forest, L1 finds the nodes joined, and the loop is V1, L1 with one source out
      // of two: a warning.
      for (const Role role : {Role::Source, other}) {
        for (const Branch& br : branches_) {
          if (br.role != role) continue;
          // A branch that joins two groups becomes part of the forest; one that does not is left
          // out, which keeps the forest free of loops for ForestPath.
          if (g.Join(br.a, br.b)) {
            forest.push_back(&br);
            continue;
          }
          std::vector<const Branch*> loop = ForestPath(forest, br.a, br.b);
          loop.push_back(&br);
          const auto sources = std::count_if(loop.begin(), loop.end(), [](const Branch* b) { return b->role == Role::Source; });
          if (sources == 0) continue;  // inductors or capacitors in parallel: nothing wrong
          if (sources == static_cast<long>(loop.size()) && other != Role::Inductor) continue;  // reported once
          // Instruments (0 V) across capacitors that start at 0 V agree.
          if (other == Role::Capacitor && std::all_of(loop.begin(), loop.end(), [](const Branch* b) {
                // A source other than an instrument makes the loop worth reporting whatever its
                // value; a capacitor without IC counts as starting at 0 V.
                return b->role == Role::Source ? IsInstrument(*b->element) : b->element->ic.value_or(0) == 0;
              }))
            continue;
          ReportLoop(loop, br, sources == static_cast<long>(loop.size()), other);
        }
      }
    }
  }

  void ReportLoop(const std::vector<const Branch*>& loop, const Branch& closing, bool sourcesOnly, Role other) {
    std::vector<std::string> names;
    // Neighbouring branches share nodes, so a set is needed to name each node once. It sorts names
    // as text: node 10 comes before node 2.
    std::set<std::string> nodes;
    for (const Branch* b : loop) {
      names.push_back(Describe(*b->element));
      nodes.insert(names_[static_cast<size_t>(b->a)]);
      nodes.insert(names_[static_cast<size_t>(b->b)]);
    }
    const std::string& a = names_[static_cast<size_t>(closing.a)];
    const std::string& b = names_[static_cast<size_t>(closing.b)];
    std::string where = loop.size() == 1   ? " connects node " + a + " to itself"
                        : loop.size() == 2 ? " are in parallel between nodes " + a + " and " + b
                                           : " form a loop through nodes " +
                                                 Enumerate(std::vector<std::string>(nodes.begin(), nodes.end()));
    // The finding carries the line of the branch that closed the loop, which need not be the last
    // of the loop's lines in the netlist, since sources are entered before the rest.
    const int line = closing.element->line;
    if (sourcesOnly) {
      found_.errors.push_back({line, Enumerate(names) + where + ": a loop of voltage sources fixes a voltage twice, "
                                     "which no solution meets (the run would end with \"Number of points reached\"); "
                                     "put a resistor in series or remove one of them"});
    } else if (other == Role::Inductor) {
      found_.warnings.push_back({line, Enumerate(names) + where + ": a loop of voltage sources and inductors has no "
                                       "DC operating point; the run starts from the inductors' initial currents, and "
                                       "the current in the loop ramps without limit"});
    } else {
      found_.warnings.push_back({line, Enumerate(names) + where + ": a loop of voltage sources and capacitors; at "
                                       "time 0 the capacitors hold their initial voltages (IC, 0 unless given) against "
                                       "the sources, and unless these agree the current starts with an impulse that "
                                       "the display steps cannot resolve (the trace rings); put a resistor in the loop"});
    }
  }

  // Nodes that reach node 0 only through capacitors and current sources.
  void DcPaths() {
    // Two views of the same circuit: one joined by all branches, the other only by those that
    // conduct at DC. A node apart from ground in the second but not in the first hangs on
    // capacitors or current sources.
    Groups all(names_.size()), dc(names_.size());
    for (const Branch& br : branches_) {
      all.Join(br.a, br.b);
      if (br.role != Role::Capacitor && br.role != Role::Current) dc.Join(br.a, br.b);
    }
    const int ground = 0;
    if (pins_[static_cast<size_t>(ground)] == 0) return;  // no ground at all: the placement says so
    // Grouping by root gives one warning for each floating part instead of one for each of its
    // nodes. The roots stay valid because no Join follows.
    std::map<int, std::vector<int>> groups;  // DC group -> its nodes
    for (size_t i = 0; i < names_.size(); ++i) {
      const int x = static_cast<int>(i);
      if (pins_[i] > 0 && dc.Find(x) != dc.Find(ground)) groups[dc.Find(x)].push_back(x);
    }
    for (const auto& [root, nodes] : groups) {
      std::vector<std::string> nodeNames, crossing;
      bool currentOnly = true;
      int line = 0;
      for (int x : nodes) nodeNames.push_back(names_[static_cast<size_t>(x)]);
      for (const Branch& br : branches_) {
        // Skips branches with both ends inside the group or both outside; what is left crosses its
        // border.
        if ((dc.Find(br.a) == root) == (dc.Find(br.b) == root)) continue;
        crossing.push_back(br.element->name);
        currentOnly &= br.role == Role::Current;
        line = std::max(line, br.element->line);
      }
      const std::string which = (nodes.size() == 1 ? "node " : "nodes ") + Enumerate(nodeNames);
      // A part tied by a capacitor only to another floating part lands here too, since neither
      // reaches ground by any branch.
      if (all.Find(root) != all.Find(ground)) {
        found_.warnings.push_back({line, which + ": not connected to node 0 (the ground)"});
      } else if (currentOnly) {
        found_.warnings.push_back({line, which + ": connected to the rest only through the current sources " +
                                             Enumerate(crossing) + " (a cut set of current sources): their currents "
                                             "must add up to 0, and the voltage of these nodes is not defined"});
      } else {
        found_.warnings.push_back({line, which + ": no DC path to node 0, only through " + Enumerate(crossing) +
                                             " (capacitors and current sources); a simulator's operating point "
                                             "fails here, the run starts from the capacitors' initial voltages"});
      }
    }
  }

  // Open pins in the circuit of an opened instrument, and an instrument
  // that no closed loop passes through.
  void InstrumentCircuits() {
    for (const Branch& ins : branches_) {
      // Names are compared in lower case on both sides, so VIns1 matches vins1.
      if (!instruments_.count(Lower(ins.element->name))) continue;
      // The first grouping marks out the circuit the instrument belongs to. The second leaves the
      // instrument out: if its two nodes are still joined there, another path closes the loop and
      // current can flow.
      Groups all(names_.size()), others(names_.size());
      for (const Branch& br : branches_) {
        all.Join(br.a, br.b);
        if (&br != &ins) others.Join(br.a, br.b);
      }
      bool open = false;
      for (size_t i = 0; i < names_.size(); ++i) {
        // Ground is exempt, and open pins in circuits apart from this instrument's are ignored.
        if (pins_[i] != 1 || i == 0 || all.Find(static_cast<int>(i)) != all.Find(ins.a)) continue;
        open = true;
        // With a pin count of 1 the list holds exactly one element.
        const Element* only = touching_[i].front();
        found_.errors.push_back({only->line, "node " + names_[i] + ": only " + Describe(*only) +
                                                 " connects to it, an open pin in the circuit of " +
                                                 ins.element->name + " (the run would end with \"Top error\"); "
                                                 "connect the node to something else or remove " + only->name});
      }
      // Left out when an open pin was reported, since that error already stops the run.
      if (!open && others.Find(ins.a) != others.Find(ins.b))
        found_.warnings.push_back({ins.element->line, ins.element->name + " is in no closed loop: no other path joins "
                                                      "nodes " + names_[static_cast<size_t>(ins.a)] + " and " +
                                                      names_[static_cast<size_t>(ins.b)] + ", so its current is always 0"});
    }
  }

  // The run starts from rest: capacitors uncharged, inductors without
  // current, unless IC= says otherwise. A SPICE simulator does so only with
  // "uic"; without it, it starts from the DC solution, which differs as soon
  // as a source is not 0 at time 0 and something stores energy.
  void StartFromRest() {
    // With uic a simulator starts from rest as well, so there is no difference to report; without
    // .tran there is no line to speak about.
    if (!netlist_.tran || netlist_.tran->uic) return;
    const auto storing = [](const Element& e) {
      return e.kind == Element::Kind::Capacitor || e.kind == Element::Kind::Inductor;
    };
    // Without a capacitor or inductor there is no stored state, and both ways of starting agree.
    if (std::none_of(netlist_.elements.begin(), netlist_.elements.end(), storing)) return;
    // Collects the elements whose own IC differs from rest. An IC of 0 changes nothing, and values
    // derived from node voltages are left to the .ic warning below.
    std::vector<std::string> given;
    for (const Element& e : netlist_.elements)
      if (storing(e) && e.ic && *e.ic != 0 && !e.icFromNodes) given.push_back(e.name);
    if (!given.empty())
      found_.warnings.push_back(
          {netlist_.tran->line, Enumerate(given) + (given.size() == 1 ? " starts" : " start") +
                                    " from IC=, as with '.tran ... uic', while a simulator without uic ignores IC= "
                                    "and starts from the DC operating point; add uic to the .tran line to mean it"});
    if (!netlist_.nodeVoltages.empty())
      found_.warnings.push_back(
          {netlist_.nodeVoltages.front().line,
           ".ic gives the capacitors without IC= their initial voltages, as with '.tran ... uic', while a simulator "
           "without uic starts from a DC operating point with these nodes held at their values; add uic to the "
           ".tran line to mean it"});
    // Looks only at independent sources. The finding is added apart from the two above, so one
    // netlist can get all three.
    std::vector<std::string> sources;
    for (const Element& e : netlist_.elements)
      if ((e.kind == Element::Kind::VoltageSource || e.kind == Element::Kind::CurrentSource) && e.source.dc != 0)
        sources.push_back(e.name);
    if (sources.empty()) return;
    found_.warnings.push_back(
        {netlist_.tran->line, Enumerate(sources) + (sources.size() == 1 ? " is" : " are") +
                                  " not 0 at time 0: the run starts from rest (capacitors at 0 V, inductors at "
                                  "0 A, unless IC= says otherwise), as '.tran ... uic' does, while a simulator "
                                  "without uic starts from the DC operating point; add uic to the .tran line to "
                                  "mean the start from rest, or let the source start at 0 (PULSE(0 ...))"});
  }

  // A simulator leaves out what comes before the .tran start time; the run
  // shows and keeps every display step from time 0.
  void StartTime() {
    if (!netlist_.tran || netlist_.tran->start == 0) return;
    // %g prints at most six significant digits, so the text fits easily; a start of 0.005 reads
    // "0.005 s".
    char start[32];
    std::snprintf(start, sizeof start, "%g s", netlist_.tran->start);
    found_.warnings.push_back({netlist_.tran->line, std::string(".tran start time ") + start +
                                                        ": not used; the instrument shows, and the samples keep, "
                                                        "every display step from time 0"});
  }

  // The diodes are simulated at 27 °C with their parameters as given, as if
  // measured there, whatever .temp or .options TEMP and TNOM say; nothing
  // else here depends on the temperature.
  void UnusedTemperature() {
    const auto diode = [](const Element& e) { return e.kind == Element::Kind::Diode; };
    if (std::none_of(netlist_.elements.begin(), netlist_.elements.end(), diode)) return;
    // The two settings are tested separately, and each warning carries the line and wording of its
    // own statement. A value of exactly 27 gives none, as it agrees with the simulation.
    const std::optional<Temperature>& t = netlist_.temperature;
    if (t && t->celsius != 27)
      found_.warnings.push_back({t->line, t->written + ": not used; the diodes are simulated at 27 °C"});
    const std::optional<Temperature>& nominal = netlist_.nominalTemperature;
    if (nominal && nominal->celsius != 27)
      found_.warnings.push_back({nominal->line, nominal->written + ": not used; the diodes' model parameters are "
                                                                   "taken as measured at 27 °C"});
  }

  // Held by reference, and branches_ and touching_ point into its elements, so the netlist must
  // outlive the checker.
  const Netlist& netlist_;
  // In lower case, for comparison regardless of case.
  std::set<std::string> instruments_;
  std::map<std::string, int> index_;
  std::vector<std::string> names_;
  // Indexed by node, like names_ and touching_.
  std::vector<int> pins_;
  std::vector<std::vector<const Element*>> touching_;
  // Filled only by the constructor. SourceLoops keeps pointers to its entries, which a later
  // push_back could leave dangling.
  std::vector<Branch> branches_;
  CircuitFindings found_;
};

}  // namespace

CircuitFindings CheckCircuit(const Netlist& n, const std::vector<std::string>& instruments) {
  // The temporary checker lasts until Run has returned its copy of the findings, so nothing in the
  // result points back to it.
  return Checker(n, instruments).Run();
}

}  // namespace wb
