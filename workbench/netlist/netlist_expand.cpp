#include "workbench/netlist/netlist_expand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "plat/utf8_path.h"
#include "workbench/netlist/expression.h"

namespace wb {
namespace {

std::string FirstWord(const std::string& text) {
  const std::vector<std::string> w = SplitWords(text);
  return w.empty() ? std::string() : Lower(w[0]);
}

bool IsCommand(const Statement& s, const char* word) { return s.text[0] == '.' && FirstWord(s.text) == word; }

// "a=1 b={a*2}" as (name, expression text) pairs, in order.
bool ReadAssignments(std::string_view text, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
  };
  while (true) {
    skip();
    if (i >= text.size()) return true;
    const size_t nameStart = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
    std::string name = Lower(text.substr(nameStart, i - nameStart));
    skip();
    if (name.empty() || i >= text.size() || text[i] != '=') {
      error = "expected NAME=VALUE at '" + std::string(text.substr(nameStart, 20)) + "'";
      return false;
    }
    ++i;
    skip();
    // The value: a braced or quoted expression, or a word.
    const size_t valueStart = i;
    if (i < text.size() && (text[i] == '{' || text[i] == '\'')) {
      const char close = text[i] == '{' ? '}' : '\'';
      const size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) {
        error = name + ": the expression is not closed";
        return false;
      }
      out.emplace_back(name, std::string(text.substr(valueStart + 1, end - valueStart - 1)));
      i = end + 1;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ',') ++i;
      if (i == valueStart) {
        error = name + ": no value";
        return false;
      }
      out.emplace_back(name, std::string(text.substr(valueStart, i - valueStart)));
    }
  }
}

bool Assign(std::string_view text, ParamScope& scope, const ParamScope& evaluateIn, std::string& error) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!ReadAssignments(text, pairs, error)) return false;
  for (const auto& [name, expression] : pairs) {
    // The scope over the outer one; without an outer one the scope itself,
    // not a copy (a copy per line made 8,000 global .param lines take 5 s).
    std::optional<double> v;
    if (evaluateIn.empty()) {
      v = Evaluate(expression, scope, error);
    } else {
      ParamScope in = evaluateIn;
      for (const auto& [k, value] : scope) in[k] = value;
      v = Evaluate(expression, in, error);
    }
    if (!v) {
      error = name + ": " + error;
      return false;
    }
    scope[name] = *v;
  }
  return true;
}

struct Subcircuit {
  std::string name;               // as written
  std::vector<std::string> ports;  // as written
  std::string defaults;           // "a=1 b=2"
  std::vector<Statement> body;
  int line = 0;
};

class Expander {
 public:
  Expander(StatementList& list, const NetlistSource& source) : list_(list), source_(source) {}

  void Run() {
    std::vector<Statement> all;
    Include(list_.statements, source_.path, 0, "", all);
    std::vector<Statement> top = CollectSubcircuits(all);
    // Global parameters first, in order: values may use any of them.
    for (const Statement& s : top) {
      if (!IsCommand(s, ".param")) continue;
      std::string error;
      if (!Assign(AfterWord(s.text), globals_, {}, error)) Error(s, ".param: " + error);
    }
    std::vector<Statement> out;
    for (const Statement& s : top) {
      if (IsCommand(s, ".param")) continue;
      Emit(s, globals_, "", {}, {}, 0, out);
    }
    list_.statements = std::move(out);
  }

 private:
  static std::string AfterWord(const std::string& text) {
    const size_t sp = text.find_first_of(" \t");
    return sp == std::string::npos ? std::string() : text.substr(sp + 1);
  }

  void Error(const Statement& s, const std::string& what) { list_.errors.push_back({s.line, s.origin + what}); }

  // Reads .include files in place, depth first.
  void Include(const std::vector<Statement>& in, const std::string& path, int depth, const std::string& origin,
               std::vector<Statement>& out) {
    for (Statement s : in) {
      if (!origin.empty()) s.origin = origin + s.origin;
      if (!IsCommand(s, ".include") && !IsCommand(s, ".inc")) {
        out.push_back(std::move(s));
        continue;
      }
      std::string name = AfterWord(s.text);
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
        name = name.substr(1, name.size() - 2);
      if (name.empty()) {
        Error(s, ".include: no file named");
        continue;
      }
      if (!source_.read) {
        Error(s, ".include " + name + ": this netlist has no folder to include files from");
        continue;
      }
      if (depth >= kMaxIncludeDepth) {
        Error(s, ".include " + name + ": included more than " + std::to_string(kMaxIncludeDepth) +
                     " deep (does a file include itself?)");
        continue;
      }
      const std::filesystem::path named = plat::PathFromUtf8(name);
      const std::filesystem::path file =
          named.is_absolute() ? named : plat::PathFromUtf8(path).parent_path() / named;
      const std::string fileName = plat::Utf8FromPath(file);
      std::string text, error;
      if (!source_.read(fileName, text, error)) {
        Error(s, ".include " + name + ": " + fileName + " " + error);
        continue;
      }
      StatementList inner = SplitStatements(text, false);
      const std::string where = s.origin + plat::Utf8FromPath(file.filename()) + ":";
      for (const NetlistError& e : inner.errors) list_.errors.push_back({s.line, where + std::to_string(e.line) + ": " + e.what});
      std::vector<Statement> lines;
      for (Statement& t : inner.statements) {
        t.origin = where + std::to_string(t.line) + ": ";
        t.line = s.line;
        lines.push_back(std::move(t));
      }
      Include(lines, fileName, depth + 1, "", out);
    }
  }

  // Takes the .subckt ... .ends blocks out of the statements.
  std::vector<Statement> CollectSubcircuits(const std::vector<Statement>& all) {
    std::vector<Statement> top;
    std::vector<Subcircuit> open;
    for (const Statement& s : all) {
      if (IsCommand(s, ".subckt")) {
        Subcircuit sc;
        sc.line = s.line;
        std::vector<std::string> words = SplitWords(s.text);
        if (words.size() < 2) {
          Error(s, ".subckt: no name");
        } else {
          sc.name = words[1];
          // Ports up to "params:" or the first NAME=VALUE.
          const std::string rest = AfterWord(AfterWord(s.text));
          size_t cut = rest.size();
          const size_t params = Lower(rest).find("params:");
          if (params != std::string::npos) cut = params;
          const size_t eq = rest.find('=');
          if (eq != std::string::npos && eq < cut) {
            size_t start = rest.find_last_not_of(" \t", eq - 1);
            start = start == std::string::npos ? 0 : rest.find_last_of(" \t", start);
            cut = start == std::string::npos ? 0 : start;
          }
          for (const std::string& w : SplitWords(rest.substr(0, cut))) sc.ports.push_back(w);
          sc.defaults = rest.substr(cut);
          if (Lower(sc.defaults).rfind("params:", 0) == 0) sc.defaults = sc.defaults.substr(7);
        }
        open.push_back(std::move(sc));
        continue;
      }
      if (IsCommand(s, ".ends")) {
        if (open.empty()) {
          Error(s, ".ends without a .subckt");
          continue;
        }
        Subcircuit sc = std::move(open.back());
        open.pop_back();
        if (sc.name.empty()) continue;
        const auto [it, fresh] = subcircuits_.emplace(Lower(sc.name), std::move(sc));
        if (!fresh) Error(s, ".subckt " + it->second.name + ": defined twice (first on line " +
                                 std::to_string(it->second.line) + ")");
        continue;
      }
      if (!open.empty()) {
        open.back().body.push_back(s);  // a model too: each instance has its own
      } else {
        top.push_back(s);
      }
    }
    for (const Subcircuit& sc : open)
      list_.errors.push_back({sc.line, ".subckt " + sc.name + ": no .ends closes it"});
    return top;
  }

  // A node of the instance `path`: its ports map to the caller's nodes, the
  // ground stays the ground, the others get the instance's name.
  static std::string MapNode(const std::string& node, const std::string& path,
                             const std::map<std::string, std::string>& ports) {
    const std::string n = Lower(node);
    if (path.empty() || n == "0" || n == "gnd") return node;
    if (const auto it = ports.find(n); it != ports.end()) return it->second;
    return Lower(path) + "." + node;
  }
  static std::string MapName(const std::string& name, const std::string& path) {
    if (path.empty() || name.empty()) return name;
    return name.substr(0, 1) + "." + path + "." + name;
  }

  // One statement of the instance `path`: expressions evaluated, names and
  // nodes made the instance's; an X line is flattened in turn. `models`: the
  // models of the subcircuits around, by name (lower case), with the names
  // of the instance's copies.
  void Emit(Statement s, const ParamScope& scope, const std::string& path,
            const std::map<std::string, std::string>& ports, const std::map<std::string, std::string>& models,
            int depth, std::vector<Statement>& out) {
    std::string error;
    // A function definition's body names its arguments, which no scope
    // holds: the line goes on as written, for the reader to refuse.
    if (IsCommand(s, ".func")) {
      out.push_back(std::move(s));
      return;
    }
    if (!SubstituteExpressions(s.text, scope, error)) {
      const std::vector<std::string> words = SplitWords(s.text);
      Error(s, (words.empty() ? std::string() : words[0]) + ": " + error);
      return;
    }
    std::vector<std::string> w = SplitWords(s.text);
    if (w.empty()) {
      // Separators only (a line of commas), or an expression that left nothing.
      Error(s, "no element or command on this line");
      return;
    }
    if (s.text[0] == '.') {
      if (!path.empty() && IsCommand(s, ".model") && w.size() >= 2) {
        // The instance's copy of a model of its subcircuit, under its own name.
        if (const auto it = models.find(Lower(w[1])); it != models.end())
          s.text = ".model " + it->second + " " + AfterWord(AfterWord(s.text));
      }
      if (path.empty() || IsCommand(s, ".model")) out.push_back(std::move(s));
      else Error(s, FirstWord(s.text) + ": not allowed inside a subcircuit");
      return;
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0])));
    if (kind == 'X') {
      Instance(s, w, scope, path, ports, models, depth, out);
      return;
    }
    if (path.empty()) {
      out.push_back(std::move(s));
      return;
    }
    // Which words are nodes and which are names of other elements.
    size_t nodes = 2;
    std::vector<size_t> names;
    switch (kind) {
      case 'E': case 'G': nodes = 4; break;
      case 'F': case 'H': names = {3}; break;
      case 'K': nodes = 0; names = {1, 2}; break;
      default: break;
    }
    w[0] = MapName(w[0], path);
    for (size_t i = 1; i <= nodes && i < w.size(); ++i) w[i] = MapNode(w[i], path, ports);
    // A diode of a model of the subcircuits around takes the instance's copy.
    if (kind == 'D' && w.size() > 3)
      if (const auto it = models.find(Lower(w[3])); it != models.end()) w[3] = it->second;
    for (size_t i : names)
      if (i < w.size()) w[i] = MapName(w[i], path);
    std::string text;
    for (const std::string& word : w) text += (text.empty() ? "" : " ") + word;
    s.text = std::move(text);
    out.push_back(std::move(s));
  }

  void Instance(const Statement& s, std::vector<std::string> w, const ParamScope& scope, const std::string& path,
                const std::map<std::string, std::string>& ports, const std::map<std::string, std::string>& models,
                int depth, std::vector<Statement>& out) {
    const std::string name = w[0];
    // Trailing NAME = VALUE words are parameters, "params:" before them optional.
    std::string overrides;
    while (w.size() >= 4 && w[w.size() - 2] == "=") {
      overrides = w[w.size() - 3] + "=" + w.back() + " " + overrides;
      w.resize(w.size() - 3);
    }
    if (!w.empty() && Lower(w.back()) == "params:") w.pop_back();
    if (w.size() < 2) {
      Error(s, name + ": no subcircuit named");
      return;
    }
    const std::string subName = w.back();
    const auto it = subcircuits_.find(Lower(subName));
    if (it == subcircuits_.end()) {
      Error(s, name + ": no .subckt named '" + subName + "'");
      return;
    }
    const Subcircuit& sc = it->second;
    const size_t given = w.size() - 2;
    if (given != sc.ports.size()) {
      Error(s, name + ": subcircuit " + sc.name + " has " + std::to_string(sc.ports.size()) + " ports, the line gives " +
                   std::to_string(given));
      return;
    }
    // A subcircuit that contains itself, directly or through others, is
    // named once, with the chain of lines and of subcircuits that closes the
    // circle: expanding on to the depth limit would repeat the fault for
    // every path through the circle, exponentially many when a body holds
    // several such instances.
    const auto open = std::find(open_.begin(), open_.end(), &sc);
    if (open != open_.end()) {
      if (circular_.insert(Lower(sc.name)).second) {
        std::string chain;
        for (auto it = open; it != open_.end(); ++it) chain += (*it)->name + " -> ";
        Error(s, name + ": subcircuit " + sc.name + " contains itself (" + chain + sc.name + ")");
      }
      return;
    }
    if (depth >= kMaxSubcircuitDepth) {
      if (!tooDeep_) list_.errors.push_back({s.line, name + ": subcircuits nested more than " +
                                                         std::to_string(kMaxSubcircuitDepth) + " deep"});
      tooDeep_ = true;
      return;
    }
    if (out.size() + sc.body.size() > kMaxFlatStatements) {
      if (!tooLarge_) Error(s, name + ": the subcircuits expand to more than " + std::to_string(kMaxFlatStatements) +
                                   " statements");
      tooLarge_ = true;
      return;
    }
    const std::string inner = path.empty() ? name : path + "." + name;
    std::map<std::string, std::string> innerPorts;
    for (size_t i = 0; i < sc.ports.size(); ++i) innerPorts[Lower(sc.ports[i])] = MapNode(w[i + 1], path, ports);
    // The instance's parameters: the subcircuit's defaults, then the line's
    // values (evaluated where the line is), then its own .param lines.
    ParamScope local = scope;
    std::string error;
    if (!Assign(sc.defaults, local, scope, error) || !Assign(overrides, local, scope, error)) {
      Error(s, name + ": " + error);
      return;
    }
    for (const Statement& b : sc.body) {
      if (IsCommand(b, ".param") && !Assign(AfterWord(b.text), local, local, error)) {
        Error(s, name + ": .param: " + error);
        return;
      }
    }
    // The subcircuit's own models, as simulators scope them: one copy for
    // each instance, read in its parameters ("x1.dm" for model dm of X1).
    std::map<std::string, std::string> innerModels = models;
    for (const Statement& b : sc.body) {
      if (!IsCommand(b, ".model")) continue;
      const std::vector<std::string> words = SplitWords(b.text);
      if (words.size() >= 2) innerModels[Lower(words[1])] = Lower(inner) + "." + Lower(words[1]);
    }
    open_.push_back(&sc);
    for (Statement b : sc.body) {
      if (IsCommand(b, ".param")) continue;
      b.origin = s.origin + name + " (.subckt " + sc.name + " line " + std::to_string(b.line) + "): " + b.origin;
      b.line = s.line;
      Emit(std::move(b), local, inner, innerPorts, innerModels, depth + 1, out);
    }
    open_.pop_back();
  }

  StatementList& list_;
  const NetlistSource& source_;
  std::map<std::string, Subcircuit> subcircuits_;
  ParamScope globals_;
  bool tooLarge_ = false;
  bool tooDeep_ = false;
  // The subcircuits being expanded, outermost first.
  std::vector<const Subcircuit*> open_;
  // Subcircuits (lower-case names) already reported as containing themselves.
  std::set<std::string> circular_;
};

}  // namespace

void ExpandStatements(StatementList& list, const NetlistSource& source) { Expander(list, source).Run(); }

}  // namespace wb
