#include "workbench/netlist/netlist_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "workbench/cli/dial_scales.h"
#include "workbench/netlist/netlist_expand.h"
#include "workbench/netlist/spice_value.h"
#include "workbench/netlist/statements.h"

namespace wb {
namespace {

using Words = std::vector<std::string>;

// Thrown inside the parser for a fault of the statement being read.
struct StatementError {
  std::string what;
};

[[noreturn]] void Fail(std::string what) { throw StatementError{std::move(what)}; }

std::string NodeName(const std::string& word) {
  std::string n = Lower(word);
  return n == "gnd" ? std::string(kGroundNode) : n;
}

double Value(const std::string& name, const std::string& word, const char* what) {
  const auto v = ParseSpiceValue(word);
  if (!v) Fail(name + ": " + what + " '" + word + "' is not a number");
  return *v;
}

// A cursor over the words of one statement.
class Cursor {
 public:
  explicit Cursor(Words words) : words_(std::move(words)) {}
  bool AtEnd() const { return i_ >= words_.size(); }
  const std::string& Peek() const { return words_[i_]; }
  std::string PeekLower() const { return AtEnd() ? std::string() : Lower(words_[i_]); }
  std::string Take(const std::string& name, const char* what) {
    if (AtEnd()) Fail(name + ": missing " + what);
    return words_[i_++];
  }
  void Expect(const std::string& name, const char* word) {
    if (AtEnd() || words_[i_] != word) Fail(name + ": expected '" + word + "'");
    ++i_;
  }
  void ExpectEnd(const std::string& name) {
    if (!AtEnd()) Fail(name + ": unexpected '" + words_[i_] + "'");
  }

 private:
  Words words_;
  size_t i_ = 0;
};

// "IC = value" after the value of C or L.
void ReadInitialCondition(Cursor& c, Element& e) {
  if (c.AtEnd()) return;
  if (c.PeekLower() != "ic") Fail(e.name + ": unexpected '" + c.Peek() + "'");
  c.Take(e.name, "IC");
  c.Expect(e.name, "=");
  e.ic = Value(e.name, c.Take(e.name, "initial condition"), "initial condition");
  c.ExpectEnd(e.name);
}

// "(a b c ...)" after PULSE, SIN, PWL or EXP; without the parentheses, the
// numbers that follow, as simulators read them too.
std::vector<double> ReadArguments(Cursor& c, const std::string& name, const std::string& fn) {
  std::vector<double> args;
  if (!c.AtEnd() && c.Peek() != "(" && ParseSpiceValue(c.Peek())) {
    while (!c.AtEnd() && ParseSpiceValue(c.Peek())) args.push_back(*ParseSpiceValue(c.Take(name, "value")));
    return args;
  }
  c.Expect(name, "(");
  while (true) {
    const std::string w = c.Take(name, ("closing ')' of " + fn).c_str());
    if (w == ")") break;
    args.push_back(Value(name, w, (fn + " argument").c_str()));
  }
  return args;
}

// "TD=delay" and "R=time" after a PWL's points, in any order: the points
// shifted by the delay, and repeated from the time R (one of them) on.
void ReadPwlOptions(Cursor& c, const std::string& name, const std::vector<double>& points, SourceWave& wave) {
  while (!c.AtEnd() && (c.PeekLower() == "td" || c.PeekLower() == "r")) {
    const std::string key = c.PeekLower();
    c.Take(name, "PWL option");
    c.Expect(name, "=");
    const double v = Value(name, c.Take(name, ("PWL " + key + "= value").c_str()), ("PWL " + key + "=").c_str());
    if (key == "td") {
      if (v < 0) Fail(name + ": PWL td= must not be negative");
      wave.pwlDelay = v;
      continue;
    }
    // One of the times, as written in another form ("0.5m" for "500u")
    // up to the rounding of the two.
    std::optional<double> at;
    for (size_t i = 0; i + 2 < points.size(); i += 2)
      if (std::fabs(points[i] - v) <= 1e-12 * std::fmax(std::fabs(points[i]), std::fabs(v))) at = points[i];
    if (!at || *at >= points[points.size() - 2])
      Fail(name + ": PWL r= must be one of its times before the last (the points from it on repeat)");
    wave.pwlRepeat = at;
  }
}

void ReadSource(Cursor& c, Element& e) {
  bool haveDc = false;
  while (!c.AtEnd()) {
    const std::string w = c.PeekLower();
    if (w == "dc") {
      c.Take(e.name, "DC");
      e.source.dc = Value(e.name, c.Take(e.name, "DC value"), "DC value");
      haveDc = true;
    } else if (w == "ac") {
      // Small-signal magnitude and phase: no part of a transient run.
      c.Take(e.name, "AC");
      if (!c.AtEnd() && ParseSpiceValue(c.Peek())) c.Take(e.name, "AC magnitude");
      if (!c.AtEnd() && ParseSpiceValue(c.Peek())) c.Take(e.name, "AC phase");
    } else if (w == "pulse" || w == "sin" || w == "pwl" || w == "exp") {
      if (e.source.wave.kind != SourceWave::Kind::None) Fail(e.name + ": more than one time function");
      c.Take(e.name, "time function");
      std::string fn = w;
      for (char& ch : fn) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::vector<double> args = ReadArguments(c, e.name, fn);
      if (w == "pulse") {
        if (args.size() < 2 || args.size() > 8) Fail(e.name + ": PULSE takes 2 to 8 values");
        e.source.wave.kind = SourceWave::Kind::Pulse;
        if (!haveDc) e.source.dc = args[0];
      } else if (w == "sin") {
        if (args.size() < 2 || args.size() > 6) Fail(e.name + ": SIN takes 2 to 6 values");
        e.source.wave.kind = SourceWave::Kind::Sin;
        // Its value at time 0: VO + VA·sin(PHASE), VO itself for a phase of
        // a whole number of half turns (sin(π) is not quite 0 in doubles).
        const double phase = args.size() == 6 ? args[5] : 0.0;
        const double start = std::fmod(phase, 180.0) == 0 ? 0.0 : std::sin(phase * std::numbers::pi / 180);
        if (!haveDc) e.source.dc = args[0] + args[1] * start;
      } else if (w == "exp") {
        if (args.size() < 2 || args.size() > 6) Fail(e.name + ": EXP takes 2 to 6 values");
        e.source.wave.kind = SourceWave::Kind::Exp;
        if (!haveDc) e.source.dc = args[0];
      } else {
        if (args.size() < 2 || args.size() % 2 != 0) Fail(e.name + ": PWL takes pairs of time and value");
        for (size_t i = 2; i < args.size(); i += 2)
          if (args[i] < args[i - 2]) Fail(e.name + ": PWL times must not decrease");
        e.source.wave.kind = SourceWave::Kind::Pwl;
        if (!haveDc) e.source.dc = args[1];
        ReadPwlOptions(c, e.name, args, e.source.wave);
      }
      e.source.wave.args = std::move(args);
    } else if (w == "sffm" || w == "am") {
      Fail(e.name + ": time function " + c.Peek() + " is not supported (PULSE, SIN, PWL and EXP are)");
    } else if (ParseSpiceValue(c.Peek())) {
      if (haveDc) Fail(e.name + ": more than one DC value");
      e.source.dc = Value(e.name, c.Take(e.name, "value"), "value");
      haveDc = true;
    } else {
      Fail(e.name + ": unexpected '" + c.Peek() + "'");
    }
  }
}

void ReadNodes(Cursor& c, Element& e, int count) {
  static const char* const kWhat[] = {"first node", "second node", "first control node", "second control node"};
  for (int i = 0; i < count; ++i) e.nodes.push_back(NodeName(c.Take(e.name, kWhat[i])));
}

// Text of the statement after its name and `skip` further words.
std::string ValueText(const std::string& statement, int skip) {
  size_t pos = 0;
  for (int i = 0; i <= skip; ++i) {
    pos = statement.find_first_not_of(" \t,", pos);
    if (pos == std::string::npos) return {};
    pos = statement.find_first_of(" \t,(", pos);
    if (pos == std::string::npos) return {};
  }
  const size_t start = statement.find_first_not_of(" \t,", pos);
  return start == std::string::npos ? std::string() : statement.substr(start);
}

Element ReadElement(const Statement& s) {
  Cursor c(SplitWords(s.text));
  Element e;
  e.line = s.line;
  e.name = c.Take("statement", "name");
  switch (std::toupper(static_cast<unsigned char>(e.name[0]))) {
    case 'R':
    case 'C':
    case 'L': {
      const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(e.name[0])));
      e.kind = k == 'R' ? Element::Kind::Resistor : k == 'C' ? Element::Kind::Capacitor : Element::Kind::Inductor;
      ReadNodes(c, e, 2);
      e.text = ValueText(s.text, 2);
      e.value = Value(e.name, c.Take(e.name, "value"), "value");
      if (k == 'R') {
        if (e.value == 0) Fail(e.name + ": a resistance of 0 is not allowed");
        c.ExpectEnd(e.name);
      } else {
        if (e.value <= 0) Fail(e.name + ": the value must be positive");
        ReadInitialCondition(c, e);
      }
      break;
    }
    case 'V':
    case 'I':
      e.kind = std::toupper(static_cast<unsigned char>(e.name[0])) == 'V' ? Element::Kind::VoltageSource
                                                                          : Element::Kind::CurrentSource;
      ReadNodes(c, e, 2);
      e.text = ValueText(s.text, 2);
      ReadSource(c, e);
      if (IsInstrument(e) && (e.source.dc != 0 || e.source.wave.kind != SourceWave::Kind::None))
        Fail(e.name + ": an instrument is a 0 V source ('" + e.name + " a b 0')");
      break;
    case 'D':
      e.kind = Element::Kind::Diode;
      ReadNodes(c, e, 2);
      e.text = ValueText(s.text, 2);
      e.model = Lower(c.Take(e.name, "model name"));
      if (!c.AtEnd()) {
        // The area factor, bare or as "area=value".
        if (c.PeekLower() == "area") {
          c.Take(e.name, "area");
          c.Expect(e.name, "=");
        } else if (!ParseSpiceValue(c.Peek())) {
          Fail(e.name + ": '" + c.Peek() + "' is not supported (after the model name: an area factor, or area=value)");
        }
        e.area = Value(e.name, c.Take(e.name, "area"), "area");
        if (e.area <= 0) Fail(e.name + ": the area must be positive");
      }
      c.ExpectEnd(e.name);
      break;
    case 'K':
      e.kind = Element::Kind::Coupling;
      e.refs.push_back(Lower(c.Take(e.name, "first inductor")));
      e.refs.push_back(Lower(c.Take(e.name, "second inductor")));
      e.text = ValueText(s.text, 2);
      e.value = Value(e.name, c.Take(e.name, "coupling factor"), "coupling factor");
      if (e.value <= 0 || e.value > 1) Fail(e.name + ": the coupling factor must lie in (0, 1]");
      c.ExpectEnd(e.name);
      break;
    case 'F':
    case 'H':
      e.kind = std::toupper(static_cast<unsigned char>(e.name[0])) == 'F' ? Element::Kind::CurrentControlledCurrent
                                                                          : Element::Kind::CurrentControlledVoltage;
      ReadNodes(c, e, 2);
      e.refs.push_back(Lower(c.Take(e.name, "controlling source")));
      e.text = ValueText(s.text, 3);
      e.value = Value(e.name, c.Take(e.name, "gain"), "gain");
      c.ExpectEnd(e.name);
      break;
    case 'E':
    case 'G':
      e.kind = std::toupper(static_cast<unsigned char>(e.name[0])) == 'E' ? Element::Kind::VoltageControlledVoltage
                                                                          : Element::Kind::VoltageControlledCurrent;
      ReadNodes(c, e, 4);
      e.text = ValueText(s.text, 4);
      if (!c.AtEnd() && !ParseSpiceValue(c.Peek()))
        Fail(e.name + ": only the linear form 'name n+ n- nc+ nc- gain' is supported, not '" + c.Peek() + "'");
      e.value = Value(e.name, c.Take(e.name, "gain"), "gain");
      c.ExpectEnd(e.name);
      break;
    default:
      Fail(e.name + ": element type '" + e.name.substr(0, 1) + "' is not supported (R C L V I D K E F G H are)");
  }
  return e;
}

Model ReadModel(const Statement& s) {
  Cursor c(SplitWords(s.text));
  c.Take(".model", ".model");
  Model m;
  m.line = s.line;
  m.name = Lower(c.Take(".model", "model name"));
  m.type = Lower(c.Take(".model " + m.name, "model type"));
  if (m.type != "d") Fail(".model " + m.name + ": only diode models (D) are supported");
  const size_t open = s.text.find('(');
  const size_t close = s.text.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open)
    m.text = s.text.substr(open + 1, close - open - 1);
  const bool parens = !c.AtEnd() && c.Peek() == "(";
  if (parens) c.Take(m.name, "(");
  while (!c.AtEnd() && c.Peek() != ")") {
    const std::string key = Lower(c.Take(m.name, "parameter"));
    c.Expect(".model " + m.name, "=");
    m.params.emplace_back(key, Value(".model " + m.name, c.Take(m.name, "parameter value"), "parameter value"));
  }
  if (parens) c.Expect(".model " + m.name, ")");
  c.ExpectEnd(".model " + m.name);
  return m;
}

Transient ReadTran(const Statement& s) {
  Cursor c(SplitWords(s.text));
  c.Take(".tran", ".tran");
  Transient t;
  t.line = s.line;
  t.step = Value(".tran", c.Take(".tran", "step"), "step");
  t.stop = Value(".tran", c.Take(".tran", "stop time"), "stop time");
  if (t.step <= 0) Fail(".tran: the step must be positive");
  if (t.stop <= 0) Fail(".tran: the stop time must be positive");
  // The largest step changes nothing for the instrument; the start time is
  // kept for a warning; "uic" only says that the run's start from rest is
  // meant.
  for (int numbers = 0; !c.AtEnd();) {
    const std::string w = c.Take(".tran", "option");
    const std::optional<double> v = ParseSpiceValue(w);
    if (Lower(w) == "uic")
      t.uic = true;
    else if (!v)
      Fail(".tran: unexpected '" + w + "'");
    else if (numbers++ == 0)
      t.start = *v;
  }
  return t;
}

// ".ic V(a)=1 v(x1.n)=2.5": node voltages at time 0.
void ReadNodeVoltages(const Statement& s, Netlist& n) {
  Cursor c(SplitWords(s.text));
  c.Take(".ic", ".ic");
  if (c.AtEnd()) Fail(".ic: no V(node)=value");
  while (!c.AtEnd()) {
    if (c.PeekLower() != "v")
      Fail(".ic: only node voltages V(node)=value are supported, not '" + c.Peek() + "'");
    c.Take(".ic", "V");
    c.Expect(".ic", "(");
    NodeVoltage v;
    v.node = NodeName(c.Take(".ic", "node"));
    v.line = s.line;
    if (!c.AtEnd() && c.Peek() != ")")
      Fail(".ic: V(" + v.node + ") names one node, not '" + c.Peek() + "' as well");
    c.Expect(".ic", ")");
    c.Expect(".ic", "=");
    v.volts = Value(".ic", c.Take(".ic", "voltage"), "voltage");
    n.nodeVoltages.push_back(std::move(v));
  }
}

// Dot commands that change nothing for a transient run in the workbench.
bool IsIgnoredCommand(const std::string& word) {
  static const std::set<std::string> ignored = {".print", ".plot", ".probe", ".save", ".width"};
  return ignored.count(word) != 0;
}

// A temperature as the warnings name it: "100", "-40", "26.85".
std::string TemperatureText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The options that set a temperature, kept for a warning as .temp is: TEMP
// (the temperature simulated at) and TNOM (the one the model parameters were
// measured at). The other options (tolerances, methods, flags) change
// nothing for a transient run in the workbench.
void ReadTemperatureOptions(const Statement& s, Netlist& n) {
  const Words w = SplitWords(s.text);
  for (size_t i = 1; i + 2 < w.size(); ++i) {
    const std::string key = Lower(w[i]);
    if ((key != "temp" && key != "tnom") || w[i + 1] != "=") continue;
    const std::string name = ".options " + key;
    const double celsius = Value(name, w[i + 2], "temperature");
    Temperature t{celsius, name + "=" + TemperatureText(celsius), s.line};
    (key == "temp" ? n.temperature : n.nominalTemperature) = std::move(t);
  }
}

bool ParseInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The defaults of the time functions that a simulator takes from the .tran
// line. A SIN frequency of 0 or left out means one period over the run: 1 /
// the stop time. A PULSE rise or fall time and an EXP time constant of 0 or
// left out are the .tran step, and so is the time from TD1 to a TD2 of 0 or
// left out (the sources library would take the display step, which a time
// base other than Off makes longer). Without a .tran line they stay 0: a
// constant VO + VA·sin(PHASE), and the library's display step for PULSE
// and EXP.
void ApplyTimeFunctionDefaults(Netlist& n) {
  if (!n.tran) return;
  for (Element& e : n.elements) {
    std::vector<double>& args = e.source.wave.args;
    if (e.source.wave.kind == SourceWave::Kind::Pulse && n.tran->step > 0) {
      // V1 V2 TD TR TF PW PER
      if (args.size() < 5) args.resize(5, 0.0);
      if (args[3] == 0) args[3] = n.tran->step;
      if (args[4] == 0) args[4] = n.tran->step;
    } else if (e.source.wave.kind == SourceWave::Kind::Sin) {
      if (args.size() < 3) args.resize(3, 0.0);
      if (args[2] == 0) args[2] = 1.0 / n.tran->stop;
    } else if (e.source.wave.kind == SourceWave::Kind::Exp && n.tran->step > 0) {
      // V1 V2 TD1 TAU1 TD2 TAU2
      if (args.size() < 6) args.resize(6, 0.0);
      if (args[3] == 0) args[3] = n.tran->step;
      if (args[4] == 0) args[4] = args[2] + n.tran->step;
      if (args[5] == 0) args[5] = n.tran->step;
    }
  }
}

// The .ic node voltages as the capacitors' initial voltages, where IC= does
// not give one: the voltage of the first node less that of the second, a
// node not named being at 0 V (the ground always). A node that no element
// touches is a fault: most likely a name written wrong.
void ApplyNodeVoltages(Netlist& n, std::vector<NetlistError>& errors) {
  if (n.nodeVoltages.empty()) return;
  std::set<std::string> nodes;
  for (const Element& e : n.elements) nodes.insert(e.nodes.begin(), e.nodes.end());
  std::map<std::string, double> volts;
  for (const NodeVoltage& v : n.nodeVoltages) {
    if (v.node == kGroundNode) {
      if (v.volts != 0) errors.push_back({v.line, ".ic: the ground (node 0) is always at 0 V"});
    } else if (nodes.count(v.node) == 0) {
      errors.push_back({v.line, ".ic: no element connects to node '" + v.node + "'"});
    }
    volts[v.node] = v.volts;  // a node named again takes the later value
  }
  const auto at = [&](const std::string& node) {
    const auto it = volts.find(node);
    return it == volts.end() || node == kGroundNode ? 0.0 : it->second;
  };
  for (Element& e : n.elements) {
    if (e.kind != Element::Kind::Capacitor || e.ic) continue;
    if (volts.count(e.nodes[0]) == 0 && volts.count(e.nodes[1]) == 0) continue;
    e.ic = at(e.nodes[0]) - at(e.nodes[1]);
    e.icFromNodes = true;
  }
}

// Checks that need the whole netlist: unique names, references, settings.
void CheckReferences(const Netlist& n, std::vector<NetlistError>& errors) {
  std::map<std::string, const Element*> byName;
  for (const Element& e : n.elements) {
    const auto [it, fresh] = byName.emplace(Lower(e.name), &e);
    if (!fresh) errors.push_back({e.line, e.name + ": name already used on line " + std::to_string(it->second->line)});
  }
  std::map<std::string, const Model*> models;
  for (const Model& m : n.models) {
    const auto [it, fresh] = models.emplace(m.name, &m);
    if (!fresh) errors.push_back({m.line, ".model " + m.name + ": already defined on line " + std::to_string(it->second->line)});
  }
  for (const Element& e : n.elements) {
    if (e.kind == Element::Kind::Diode && models.count(e.model) == 0)
      errors.push_back({e.line, e.name + ": no .model named '" + e.model + "'"});
    if (e.kind == Element::Kind::Coupling) {
      for (const std::string& r : e.refs) {
        const auto it = byName.find(r);
        if (it == byName.end() || it->second->kind != Element::Kind::Inductor)
          errors.push_back({e.line, e.name + ": '" + r + "' is not an inductor of this netlist"});
      }
      if (e.refs[0] == e.refs[1]) errors.push_back({e.line, e.name + ": couples an inductor with itself"});
    }
    if (e.kind == Element::Kind::CurrentControlledCurrent || e.kind == Element::Kind::CurrentControlledVoltage) {
      const auto it = byName.find(e.refs[0]);
      if (it == byName.end() || it->second->kind != Element::Kind::VoltageSource)
        errors.push_back({e.line, e.name + ": '" + e.refs[0] + "' is not a voltage source of this netlist"});
    }
  }
  std::set<std::string> seen;
  for (const InstrumentSettings& s : n.settings) {
    const auto it = byName.find("v" + Lower(s.designator));
    if (it == byName.end() || !IsInstrument(*it->second))
      errors.push_back({s.line, "settings for " + s.designator + ", but there is no instrument V" + s.designator});
    if (!seen.insert(Lower(s.designator)).second)
      errors.push_back({s.line, "second settings line for " + s.designator});
  }
}

}  // namespace

bool IsInstrument(const Element& e) {
  if (e.kind != Element::Kind::VoltageSource) return false;
  const std::string n = Lower(e.name);
  if (n.size() < 4 || n.compare(1, 3, "ins") != 0) return false;
  return std::all_of(n.begin() + 4, n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool ParseSettingsComment(std::string_view text, InstrumentSettings& out, std::string& error) {
  std::vector<std::string> words = SplitWords(text);
  if (words.empty()) {
    error = "settings line without an instrument name";
    return false;
  }
  out.designator = words[0];
  const std::string where = "settings of " + out.designator + ": ";
  // A range given as a value may choose the division button, as --range
  // does; a divide= setting must then agree with it.
  std::optional<bool> divideByValue;
  std::string rangeText;
  for (size_t i = 1; i < words.size(); i += 3) {
    const std::string key = Lower(words[i]);
    if (i + 2 >= words.size() || words[i + 1] != "=") {
      error = where + "expected KEY=VALUE at '" + words[i] + "'";
      return false;
    }
    const std::string& text = words[i + 2];
    int v = 0;
    const bool whole = ParseInt(text, v);
    if (key == "timebase" && whole && v >= 0 && v <= 26) {
      out.timebase = v;
    } else if (key == "range" && whole && v >= 0 && v <= 17) {
      out.range = v;
    } else if (key == "divide" && whole && (v == 0 || v == 1)) {
      out.divide = v == 1;
    } else if (key == "timebase" && !whole) {
      // The values the dial shows, as on the command line: "1ms", "off".
      int position = 0;
      std::string unused;
      if (!ReadTimebase(text, position, unused)) {
        error = where + "timebase=" + text + " is neither a position 0..26 nor a setting of the time-base dial"
                " (workbench help scales)";
        return false;
      }
      out.timebase = position;
    } else if (key == "range" && !whole) {
      RangeSetting r;
      std::string unused;
      if (!ReadRange(text, r, unused)) {
        error = where + "range=" + text + " is neither a position 0..17 nor a setting of the current-range dial"
                " (workbench help scales)";
        return false;
      }
      out.range = r.position;
      divideByValue = r.divided;
      rangeText = text;
    } else if (key == "divide" && !whole) {
      error = where + "divide=" + text + " is not 0 or 1";
      return false;
    } else if (key == "timebase" || key == "range" || key == "divide") {
      error = where + key + "=" + text + " is out of range (timebase 0..26, range 0..17, divide 0 or 1)";
      return false;
    } else {
      error = where + "unknown setting '" + words[i] + "'";
      return false;
    }
  }
  if (divideByValue) {
    if (out.divide && *out.divide != *divideByValue) {
      error = where + "range=" + rangeText + " is " + (*divideByValue ? "a divided range" : "an undivided range") +
              ", which divide=" + (*out.divide ? "1" : "0") + " contradicts";
      return false;
    }
    out.divide = divideByValue;
  }
  return true;
}

ParseResult ParseNetlist(std::string_view text, const NetlistSource& source) {
  ParseResult r;
  StatementList list = SplitStatements(text);
  ExpandStatements(list, source);
  r.netlist.title = list.title;
  r.errors = std::move(list.errors);
  bool whole = true;  // every statement read
  for (const Statement& s : list.statements) {
    if (r.errors.size() >= kMaxNetlistErrors) {
      r.errors.push_back({s.line, "too many errors: the rest of the file is not read"});
      whole = false;
      break;
    }
    try {
      if (s.text[0] == '.') {
        const std::string word = Lower(SplitWords(s.text)[0]);
        if (word == ".model") {
          r.netlist.models.push_back(ReadModel(s));
        } else if (word == ".tran") {
          if (r.netlist.tran) Fail(".tran: second .tran (first on line " + std::to_string(r.netlist.tran->line) + ")");
          r.netlist.tran = ReadTran(s);
        } else if (word == ".title") {
          // The circuit's name in place of the first line, as simulators take it.
          const size_t text = s.text.find_first_not_of(" \t", word.size());
          r.netlist.title = text == std::string::npos ? std::string() : s.text.substr(text);
        } else if (word == ".ic") {
          ReadNodeVoltages(s, r.netlist);
        } else if (word == ".temp") {
          // Kept for a warning: the components are simulated at 27 °C.
          Cursor c(SplitWords(s.text));
          c.Take(".temp", ".temp");
          const double celsius = Value(".temp", c.Take(".temp", "temperature"), "temperature");
          r.netlist.temperature = Temperature{celsius, ".temp " + TemperatureText(celsius), s.line};
        } else if (word == ".options" || word == ".option" || word == ".opt") {
          ReadTemperatureOptions(s, r.netlist);
        } else if (!IsIgnoredCommand(word)) {
          Fail(word + ": command not supported (.tran, .model, .param, .ic, .title, .include, .subckt/.ends and .end "
                     "are)");
        }
      } else {
        r.netlist.elements.push_back(ReadElement(s));
      }
    } catch (const StatementError& e) {
      r.errors.push_back({s.line, s.origin + e.what});
    }
  }
  for (const Statement& s : list.settings) {
    InstrumentSettings settings;
    settings.line = s.line;
    std::string error;
    if (ParseSettingsComment(s.text, settings, error))
      r.netlist.settings.push_back(std::move(settings));
    else
      r.errors.push_back({s.line, error});
  }
  ApplyTimeFunctionDefaults(r.netlist);
  // What a statement names may be in the part not read: no error for it.
  if (whole) {
    ApplyNodeVoltages(r.netlist, r.errors);
    CheckReferences(r.netlist, r.errors);
  }
  std::stable_sort(r.errors.begin(), r.errors.end(),
                   [](const NetlistError& a, const NetlistError& b) { return a.line < b.line; });
  return r;
}

}  // namespace wb
