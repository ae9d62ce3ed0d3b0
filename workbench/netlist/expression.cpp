/*
 * Replaces expressions inside netlist statements with their computed values. SubstituteExpressions
 * cuts out the braced or quoted parts and passes each to Evaluate, which runs a fresh Parser over
 * it. The parser computes while it reads: Sum calls Product, Product calls Unary, then come Power
 * and Atom, and each level binds tighter than the one above. They share the position pos_, which
 * only moves forward, and a failure travels up as an empty optional with its message in error_.
 */
#include "workbench/netlist/expression.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "workbench/netlist/spice_value.h"

namespace wb {
namespace {

// Deepest nesting of parentheses, signs and calls read (the reader recurses).
constexpr int kMaxDepth = 200;

class Parser {
 public:
  Parser(std::string_view text, const ParamScope& scope) : s_(text), scope_(scope) {}

  std::optional<double> Run(std::string& error) {
    const std::optional<double> v = Sum();
    Skip();
    // Without this check "2 3" would give 2 and drop the rest unnoticed.
    if (v && pos_ < s_.size()) Fail("unexpected '" + std::string(s_.substr(pos_, 1)) + "'");
    if (!error_.empty()) {
      error = "expression '" + std::string(s_) + "': " + error_;
      return std::nullopt;
    }
    // Every empty result comes through Fail, so with error_ empty v holds a value here. The test
    // catches an overflow or NaN that reaches the result, as from 10^400 or (-8)^0.5.
    if (!std::isfinite(*v)) {
      error = "expression '" + std::string(s_) + "' has no finite value";
      return std::nullopt;
    }
    return v;
  }

 private:
  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool Eat(std::string_view token) {
    Skip();
    if (s_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  std::optional<double> Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return std::nullopt;
  }

  std::optional<double> Sum() {
    std::optional<double> v = Product();
    // The loop groups from the left: 8-3-2 is (8-3)-2 = 3.
    while (v) {
      if (Eat("+")) {
        const auto r = Product();
        if (!r) return r;
        *v += *r;
      } else if (Eat("-")) {
        const auto r = Product();
        if (!r) return r;
        *v -= *r;
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<double> Product() {
    std::optional<double> v = Unary();
    while (v) {
      Skip();
      if (s_.substr(pos_, 2) == "**") break;  // a power, read by Power()
      if (Eat("*")) {
        const auto r = Unary();
        if (!r) return r;
        *v *= *r;
      } else if (Eat("/")) {
        const auto r = Unary();
        if (!r) return r;
        // Refused at once because a later step could hide the infinity: 1/(1/0) would come out as
        // 0.
        if (*r == 0) return Fail("division by zero");
        *v /= *r;
      } else {
        break;
      }
    }
    return v;
  }

  // Counts one level of nesting while it lives.
  struct Level {
    explicit Level(int& depth) : depth_(depth) { ++depth_; }
    ~Level() { --depth_; }
    int& depth_;
  };

  std::optional<double> Unary() {
    // Every recursion passes through Unary (parentheses, arguments, signs, exponents), so counting
    // here bounds the stack use. The outermost term takes one level itself, which leaves room for
    // 199 nested parentheses.
    const Level level(depth_);
    if (depth_ > kMaxDepth) return Fail("nested more than " + std::to_string(kMaxDepth) + " deep");
    if (Eat("-")) {
      // The sign applies to a whole power, so -2^2 is -(2^2) = -4.
      const auto v = Unary();
      return v ? std::optional<double>(-*v) : v;
    }
    if (Eat("+")) return Unary();
    return Power();
  }

  // Right-associative: 2^3^2 = 2^9.
  std::optional<double> Power() {
    std::optional<double> base = Atom();
    if (!base) return base;
    if (Eat("^") || Eat("**")) {
      // Reading the exponent with Unary allows a sign in it, as in 2^-1 = 0.5.
      const auto e = Unary();
      if (!e) return e;
      return std::pow(*base, *e);
    }
    return base;
  }

  std::optional<double> Atom() {
    Skip();
    if (pos_ >= s_.size()) return Fail("ends too early");
    if (Eat("(")) {
      const auto v = Sum();
      if (v && !Eat(")")) return Fail("missing ')'");
      return v;
    }
    const char c = s_[pos_];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Name();
    return Fail("unexpected '" + std::string(1, c) + "'");
  }

  std::optional<double> Number() {
    size_t end = pos_;
    while (end < s_.size()) {
      const char c = s_[end];
      // A sign belongs to the number only after a digit and an e: 1e-3 is one word, while 5-3
      // stops at the minus. The two byte values let through below are the UTF-8 form of the micro
      // sign.
      const bool exponentSign = (c == '+' || c == '-') && end > pos_ && (s_[end - 1] == 'e' || s_[end - 1] == 'E') &&
                                end >= 2 && std::isdigit(static_cast<unsigned char>(s_[end - 2]));
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && !exponentSign && c != '\xC2' && c != '\xB5')
        break;
      ++end;
    }
    const std::string_view word = s_.substr(pos_, end - pos_);
    const auto v = ParseSpiceValue(word);
    if (!v) return Fail("'" + std::string(word) + "' is not a number");
    pos_ = end;
    return v;
  }

  std::optional<double> Name() {
    size_t end = pos_;
    while (end < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_' || s_[end] == '.'))
      ++end;
    std::string name(s_.substr(pos_, end - pos_));
    // The keys of the scope are lower case, so RLOAD finds rload.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    pos_ = end;
    // A name followed by "(" is taken as a call even when a parameter has that name. The scope is
    // searched before the constant, so a parameter called pi wins over it.
    if (Eat("(")) return Call(name);
    if (const auto it = scope_.find(name); it != scope_.end()) return it->second;
    if (name == "pi") return 3.14159265358979323846;
    return Fail("unknown parameter '" + name + "'");
  }

  std::optional<double> Call(const std::string& fn) {
    std::optional<double> a = Sum(), b;
    if (!a) return a;
    if (Eat(",")) {
      b = Sum();
      if (!b) return b;
    }
    if (!Eat(")")) return Fail("missing ')' after the arguments of " + fn);
    const bool two = fn == "min" || fn == "max" || fn == "pow";
    // A missing second argument of these three stops here, so *b below is read only when it is
    // set.
    if (two != b.has_value()) return Fail(fn + " takes " + (two ? "two arguments" : "one argument"));
    const double x = *a;
    if (fn == "sqrt") return x < 0 ? Fail("sqrt of a negative value") : std::optional<double>(std::sqrt(x));
    if (fn == "exp") return std::exp(x);
    if (fn == "log" || fn == "ln") return x <= 0 ? Fail(fn + " of a value <= 0") : std::optional<double>(std::log(x));
    if (fn == "log10") return x <= 0 ? Fail("log10 of a value <= 0") : std::optional<double>(std::log10(x));
    if (fn == "sin") return std::sin(x);
    if (fn == "cos") return std::cos(x);
    if (fn == "tan") return std::tan(x);
    if (fn == "atan") return std::atan(x);
    if (fn == "abs") return std::fabs(x);
    if (fn == "min") return std::fmin(x, *b);
    if (fn == "max") return std::fmax(x, *b);
    if (fn == "pow") return std::pow(x, *b);
    return Fail("unknown function '" + fn + "'");
  }

  std::string_view s_;
  const ParamScope& scope_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

std::string ValueText(double v) {
  char buf[40];
  // Writes the shortest digits that read back as the same double, so the text loses no precision:
  // 0.1 stays 0.1.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::optional<double> Evaluate(std::string_view text, const ParamScope& scope, std::string& error) {
  return Parser(text, scope).Run(error);
}

bool SubstituteExpressions(std::string& statement, const ParamScope& scope, std::string& error) {
  std::string out;
  size_t i = 0;
  while (i < statement.size()) {
    const char c = statement[i];
    if (c != '{' && c != '\'') {
      out += c;
      ++i;
      continue;
    }
    const char close = c == '{' ? '}' : '\'';
    // The first closing character ends the expression, so braces cannot be nested.
    const size_t end = statement.find(close, i + 1);
    if (end == std::string::npos) {
      error = std::string("an expression opened with ") + c + " is not closed";
      return false;
    }
    const auto v = Evaluate(std::string_view(statement).substr(i + 1, end - i - 1), scope, error);
    if (!v) return false;
    out += ValueText(*v);
    i = end + 1;
  }
  // The statement changes only after all its expressions have succeeded; a failure leaves it as it
  // was. With rload = 50, "R1 a b {2*rload}" becomes "R1 a b 100".
  statement = std::move(out);
  return true;
}

}  // namespace wb
