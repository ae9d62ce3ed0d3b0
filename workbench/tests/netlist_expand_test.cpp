// .param, .include and subcircuits: the netlist as a flat circuit, and each
// fault at the line of the file the user wrote, naming where it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "workbench/netlist/expression.h"
#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

TEST(Expression, EvaluatesWhatNetlistsWrite) {
  const ParamScope scope = {{"r", 1e3}, {"c", 1e-6}, {"n", 3}};
  const std::pair<const char*, double> cases[] = {
      {"1k*2", 2000},          {"1/(2*pi*r*c)", 1 / (2 * 3.14159265358979323846 * 1e-3)},
      {"-2^2", -4},            {"2^3^2", 512},   {"2**3", 8},      {"n*1.5e-3", 4.5e-3},
      {"sqrt(16)+abs(-1)", 5}, {"max(r, 2k)", 2e3}, {"10u + 5u", 15e-6}, {" ( r ) ", 1e3},
  };
  for (const auto& [text, value] : cases) {
    std::string error;
    const auto v = Evaluate(text, scope, error);
    ASSERT_TRUE(v.has_value()) << text << ": " << error;
    EXPECT_DOUBLE_EQ(*v, value) << text;
  }
  const std::pair<const char*, const char*> bad[] = {
      {"rr*2", "unknown parameter 'rr'"}, {"1/(r-1k)", "division by zero"}, {"(1+2", "missing ')'"},
      {"2*", "ends too early"},          {"sqrt(-1)", "sqrt of a negative"}, {"max(1)", "takes two arguments"},
      {"1 2", "unexpected '2'"},
      {"((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
       "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
       "((((((((((1", "nested more than 200 deep"},
  };
  for (const auto& [text, what] : bad) {
    std::string error;
    EXPECT_FALSE(Evaluate(text, scope, error).has_value()) << text;
    EXPECT_NE(error.find(what), std::string::npos) << text << ": " << error;
  }
}

// Files of a fake folder, read as the workbench reads included files.
NetlistSource Folder(std::map<std::string, std::string> files) {
  NetlistSource s;
  s.path = "dir/top.cir";
  s.read = [files = std::move(files)](std::string path, std::string& text, std::string& error) {
    std::replace(path.begin(), path.end(), '\\', '/');  // the folder's names as Windows joins them too
    const auto it = files.find(path);
    if (it == files.end()) {
      error = "cannot be read: No such file or directory";
      return false;
    }
    text = it->second;
    return true;
  };
  return s;
}

std::string Errors(const ParseResult& r) {
  std::string out;
  for (const NetlistError& e : r.errors) out += std::to_string(e.line) + ": " + e.what + "\n";
  return out;
}

// What editors put around the text: a byte-order mark is skipped in the
// netlist and in its included files; text of two bytes a character is refused.
TEST(NetlistExpand, ByteOrderMarksAndWideText) {
  const NetlistSource src = Folder({{"dir/marked.inc", "\xEF\xBB\xBFR1 in a 1k\n"}});
  const ParseResult r = ParseNetlist("\xEF\xBB\xBFtitle\n.include marked.inc\nV1 in 0 1\nVIns1 a 0 0\n", src);
  ASSERT_TRUE(r.errors.empty()) << Errors(r);
  EXPECT_EQ(r.netlist.title, "title");
  ASSERT_EQ(r.netlist.elements.size(), 3u);
  EXPECT_EQ(r.netlist.elements[0].name, "R1");
  const std::string wide("\xFF\xFEt\0\n\0R\0" "1\0 \0a\0 \0" "0\0 \0" "1\0\n\0", 20);
  EXPECT_EQ(Errors(ParseNetlist(wide)).rfind("1: the file holds NUL bytes (of value 0): not a text", 0), 0u)
      << Errors(ParseNetlist(wide));
  // A NUL further down is told at its line.
  const std::string late("title\nV1 in 0 1\nR1 in a\0 1k\n", 28);
  EXPECT_EQ(Errors(ParseNetlist(late)).rfind("3: the file holds NUL bytes", 0), 0u) << Errors(ParseNetlist(late));
}

TEST(NetlistExpand, FlattensSubcircuitsWithParametersFromIncludedFiles) {
  const NetlistSource src = Folder({{"dir/lib/parts.inc",
                                     ".subckt sec in out params: r=1k c=1u\nR1 in mid {r}\nC1 mid out {c}\n.ends\n"
                                     ".include ../more.inc\n"},
                                    {"dir/lib/../more.inc", ".subckt two a b\nX1 a m sec r={base*2}\nX2 m b sec c=2u\n.ends\n"}});
  const ParseResult r = ParseNetlist("t\n.param base=500 v={2*2}\n.include lib/parts.inc\nV1 in 0 {v}\n"
                                     "XA in x two\nVIns1 x 0 0\n.tran {1m/16} 10m\n", src);
  ASSERT_TRUE(r.errors.empty()) << Errors(r);
  const auto& e = r.netlist.elements;
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].source.dc, 4);
  EXPECT_EQ(e[1].name, "R.XA.X1.R1");
  EXPECT_EQ(e[1].value, 1000);  // base*2 from the caller's scope
  EXPECT_EQ(e[1].nodes, (std::vector<std::string>{"in", "xa.x1.mid"}));
  EXPECT_EQ(e[2].nodes, (std::vector<std::string>{"xa.x1.mid", "xa.m"}));
  EXPECT_EQ(e[4].name, "C.XA.X2.C1");
  EXPECT_EQ(e[4].value, 2e-6);
  EXPECT_EQ(e[4].nodes, (std::vector<std::string>{"xa.x2.mid", "x"}));
  EXPECT_EQ(e[1].line, 5);  // the X line of the file the user runs
  EXPECT_DOUBLE_EQ(r.netlist.tran->step, 62.5e-6);
}

// A model written inside a subcircuit is the subcircuit's: each instance
// has its own copy, read in its parameters, which its diodes and those of
// the subcircuits it holds use; outside, the model of that name is another.
TEST(NetlistExpand, ModelsOfASubcircuitAreEachInstances) {
  const ParseResult r = ParseNetlist(
      "t\n.model dm D(IS=1e-9)\n.subckt clamp a b params: isat=1e-12\n.model DM D(IS={isat} N=1.2)\n"
      ".subckt inner p q\nD1 p q dm\n.ends\nX1 a b inner\n.ends\n"
      "X1 y 0 clamp isat=1e-13\nX2 0 y clamp\nD9 y z DM\n");
  ASSERT_TRUE(r.errors.empty()) << Errors(r);
  std::map<std::string, double> saturation;
  for (const Model& m : r.netlist.models) saturation[m.name] = m.params.at(0).second;
  EXPECT_EQ(saturation, (std::map<std::string, double>{{"dm", 1e-9}, {"x1.dm", 1e-13}, {"x2.dm", 1e-12}}));
  const auto& e = r.netlist.elements;
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].model, "x1.dm");
  EXPECT_EQ(e[1].model, "x2.dm");
  EXPECT_EQ(e[2].model, "dm");
}

TEST(NetlistExpand, FaultsNameTheirPlace) {
  const NetlistSource src = Folder({{"dir/bad.inc", "R1 a b {nope}\n"}, {"dir/self.inc", ".include self.inc\n"},
                                    {"dir/m.inc", "M1 a b c d nmos\n"}});
  const struct {
    std::string body;
    const char* error;
  } cases[] = {
      {"R1 a 0 {k*2}\n", "2: R1: expression 'k*2': unknown parameter 'k'"},
      {".include bad.inc\n", "2: bad.inc:1: R1: expression 'nope': unknown parameter 'nope'"},
      {".include missing.inc\n", "2: .include missing.inc: dir/missing.inc cannot be read: No such file"},
      {".include self.inc\n", "included more than 8 deep"},
      {".include m.inc\n", "2: m.inc:1: M1: element type 'M' is not supported"},
      {".subckt s a b\nR1 a b 1k\n", "2: .subckt s: no .ends closes it"},
      {".subckt s a b\nR1 a b 1k\n.ends\nX1 n s\n", "5: X1: subcircuit s has 2 ports, the line gives 1"},
      {"X1 a b nothere\n", "2: X1: no .subckt named 'nothere'"},
      {".subckt s a b\nX1 a b s\n.ends\nX1 n 0 s\n", "5: X1 (.subckt s line 3): X1: subcircuit s contains itself (s -> s)\n"},
      {".subckt s a b\nXt a b t\n.ends\n.subckt t a b\nXs a b s\n.ends\nXa n 0 s\n",
       "8: Xa (.subckt s line 3): Xt (.subckt t line 6): Xs: subcircuit s contains itself (s -> t -> s)\n"},
      {".subckt s a b\nQ1 a b c q\n.ends\nX7 n 0 s\n", "5: X7 (.subckt s line 3): Q.X7.Q1: element type 'Q' is not supported"},
      {".ends\n", "2: .ends without a .subckt"},
      {".func twice(x) {2*x}\n", "2: .func: command not supported"},
      {".subckt a p\nR1 p 0 1\nR2 p 0 1\n.ends\n.subckt b p\nXa p a\nXb p a\nXc p a\nXd p a\n.ends\n"
       ".subckt c p\nXa p b\nXb p b\nXc p b\nXd p b\n.ends\n.subckt d p\nXa p c\nXb p c\nXc p c\nXd p c\n.ends\n"
       ".subckt e p\nXa p d\nXb p d\nXc p d\nXd p d\n.ends\n.subckt f p\nXa p e\nXb p e\nXc p e\nXd p e\n.ends\n"
       ".subckt g p\nXa p f\nXb p f\nXc p f\nXd p f\n.ends\n.subckt h p\nXa p g\nXb p g\nXc p g\nXd p g\n.ends\n"
       ".subckt i p\nXa p h\nXb p h\nXc p h\nXd p h\n.ends\n.subckt j p\nXa p i\nXb p i\nXc p i\nXd p i\n.ends\n"
       ".subckt k p\nXa p j\nXb p j\nXc p j\nXd p j\n.ends\nX1 n k\n",
       "the subcircuits expand to more than 100000 statements"},
      {".param a=1 b\n", "2: .param: expected NAME=VALUE"},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseNetlist("t\n" + c.body + "VIns1 a 0 0\n.tran 1u 1m\n", src);
    std::string errors = Errors(r);
    std::replace(errors.begin(), errors.end(), '\\', '/');  // paths as Windows writes them too
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.body << "\n" << errors;
  }
  // A body with several instances of itself: the circle is told once, not
  // once for every path to the depth limit.
  std::string body = ".subckt s a b\n";
  for (int i = 0; i < 10; ++i) body += "X" + std::to_string(i) + " a b s\n";
  const std::string circle = Errors(ParseNetlist("t\n" + body + ".ends\nX1 n 0 s\nX2 n 0 s\nVIns1 a 0 0\n.tran 1u 1m\n", src));
  EXPECT_EQ(circle, "14: X1 (.subckt s line 3): X0: subcircuit s contains itself (s -> s)\n");
  // Without a reader (standard input, the embedded circuit) nothing is included.
  EXPECT_NE(Errors(ParseNetlist("t\n.include x.inc\n")).find("no folder to include files from"), std::string::npos);
}

}  // namespace
}  // namespace wb
