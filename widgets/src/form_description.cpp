// Parsing of form descriptions into blocks, and the value readers the form
// builder uses.
#include "widgets/form_description.h"

#include <charconv>
#include <set>

#include "widgets/text.h"

namespace widgets {

// Reads a form description line by line into a form block and a list of object blocks, and
// supplies the readers that turn raw values into typed ones. Parsing checks only structure: block
// headers, names, keys and the closing "end". Property values stay raw strings with their line
// number, so a wrong number or colour shows up only when a reader such as ParseInt is called on
// it. Parser and readers report bad input by throwing FormDescriptionError.
FormDescriptionError::FormDescriptionError(int line, const std::string& reason)
    : std::runtime_error("form description line " + std::to_string(line) + ": " + reason), line_(line) {}

// The first match wins: the parser keeps repeated keys, so after "Left = 1" and "Left = 2" this
// returns the 1. The pointer refers into properties and holds only until that vector changes.
const DescProperty* DescObject::Find(std::string_view key) const {
  for (const auto& p : properties) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

namespace {

// '\r' counts as blank so that files with CRLF line ends parse the same. The result is a view into
// s and must not outlive it.
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s) {
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

// A small state machine: while current is null a line must open a block, otherwise it is "end" or
// a property of that block.
FormDescription ParseFormDescription(std::string_view text) {
  FormDescription desc;
  bool haveForm = false;
  // Points into desc. It stays valid because objects grows only while no block is open, and
  // current is set again right after the push.
  DescObject* current = nullptr;
  std::set<std::string> names;
  int lineNo = 0;
  size_t pos = 0;
  // After the last line pos becomes size + 1, which ends the loop. A text ending in '\n' gives one
  // more empty line, which is skipped.
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    const std::string_view line = Trim(raw);
    // Only a whole line can be a comment; a '#' further on belongs to the value, as colours need.
    // A line that gets past here has at least one word, so w[0] below exists.
    if (line.empty() || line[0] == '#') continue;

    if (!current) {
      const auto w = Words(line);
      DescObject obj;
      obj.line = lineNo;
      if (w[0] == "form") {
        if (w.size() != 2 || !IsIdentifier(w[1])) throw FormDescriptionError(lineNo, "expected \"form <Name>\"");
        if (haveForm) throw FormDescriptionError(lineNo, "a second form block");
        obj.name = std::string(w[1]);
        obj.kind = "TForm";
      } else if (w[0] == "object") {
        if (w.size() != 3 || !IsIdentifier(w[1]) || !IsIdentifier(w[2])) {
          throw FormDescriptionError(lineNo, "expected \"object <Name> <Kind>\"");
        }
        if (!haveForm) throw FormDescriptionError(lineNo, "an object block before the form block");
        obj.name = std::string(w[1]);
        obj.kind = std::string(w[2]);
      } else {
        throw FormDescriptionError(lineNo, "\"" + std::string(line) + "\" outside a block");
      }
      // The form and its objects share one set of names, so an object cannot be named like the
      // form.
      if (!names.insert(obj.name).second) throw FormDescriptionError(lineNo, "duplicate name \"" + obj.name + "\"");
      if (obj.kind == "TForm") {
        desc.form = std::move(obj);
        haveForm = true;
        current = &desc.form;
      } else {
        desc.objects.push_back(std::move(obj));
        current = &desc.objects.back();
      }
      continue;
    }
    // Only the bare word closes a block; "end = 1" is a property.
    if (line == "end") {
      current = nullptr;
      continue;
    }
    // The first '=' splits the line, so a value may contain more of them: Caption = "a=b" keeps
    // "a=b" whole, quotes included.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) throw FormDescriptionError(lineNo, "expected \"<Key> = <Value>\" or \"end\"");
    const std::string_view key = Trim(line.substr(0, eq));
    if (!IsIdentifier(key)) throw FormDescriptionError(lineNo, "bad key \"" + std::string(key) + "\"");
    current->properties.push_back({std::string(key), std::string(Trim(line.substr(eq + 1))), lineNo});
  }
  // Reports the line that opened the block, since the end of the text says little about which
  // "end" is missing.
  if (current) throw FormDescriptionError(current->line, "block \"" + current->name + "\" has no \"end\"");
  if (!haveForm) throw FormDescriptionError(0, "no form block");
  return desc;
}

// Works on UTF-8 bytes and converts at the end; this is sound because no byte of a multi-byte
// character equals a quote or a backslash.
std::u16string ParseQuoted(std::string_view text, int line) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    throw FormDescriptionError(line, "expected a quoted text, got " + std::string(text));
  }
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c == '"') throw FormDescriptionError(line, "unescaped '\"' inside a text");
    if (c == '\\') {
      // Here the backslash would escape the closing quote: in "a\" it is at index 2 of 4
      // characters, and 2 + 2 >= 4 throws.
      if (i + 2 >= text.size()) throw FormDescriptionError(line, "text ends in '\\'");
      const char e = text[++i];
      switch (e) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: throw FormDescriptionError(line, std::string("unknown escape \\") + e);
      }
    }
    out += c;
  }
  return FromUtf8(out);
}

std::u16string ParseQuoted(const DescProperty& p) { return ParseQuoted(p.value, p.line); }

int ParseInt(const DescProperty& p) {
  int v = 0;
  const char* b = p.value.data();
  const char* e = b + p.value.size();
  const auto r = std::from_chars(b, e, v);
  // Checking r.ptr against the end rejects trailing characters: "12px" stops at the p. A value too
  // large for int sets r.ec.
  if (r.ec != std::errc() || r.ptr != e || p.value.empty()) {
    throw FormDescriptionError(p.line, p.key + ": expected an integer, got \"" + p.value + "\"");
  }
  return v;
}

bool ParseBool(const DescProperty& p) {
  if (p.value == "true") return true;
  if (p.value == "false") return false;
  throw FormDescriptionError(p.line, p.key + ": expected true or false, got \"" + p.value + "\"");
}

// The digits become 0xRRGGBB, so "#1084D0" gives 0x1084D0. Exactly six are required; short forms
// are rejected.
uint32_t ParseColor(const DescProperty& p) {
  const std::string& v = p.value;
  bool ok = v.size() == 7 && v[0] == '#';
  uint32_t c = 0;
  if (ok) {
    const auto r = std::from_chars(v.data() + 1, v.data() + v.size(), c, 16);
    ok = r.ec == std::errc() && r.ptr == v.data() + v.size();
  }
  if (!ok) throw FormDescriptionError(p.line, p.key + ": expected a colour #RRGGBB, got \"" + v + "\"");
  return c;
}

// Quoted words keep their quotes and escapes, ready for ParseQuoted: "a b" c gives "a b" and c. An
// empty value gives no words.
std::vector<std::string> SplitWords(const DescProperty& p) {
  std::vector<std::string> out;
  const std::string& s = p.value;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    size_t j = i;
    if (s[i] == '"') {
      ++j;
      while (j < s.size() && s[j] != '"') {
        // Steps over the escaped character so that \" does not end the word. A backslash at the
        // very end takes j past the size, which the check below reports as unterminated.
        if (s[j] == '\\') ++j;
        ++j;
      }
      if (j >= s.size()) throw FormDescriptionError(p.line, p.key + ": unterminated text");
      ++j;
    } else {
      while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    }
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace widgets
