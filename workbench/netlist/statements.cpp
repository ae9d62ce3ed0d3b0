/*
 * Turns netlist text into statements, settings lines and errors in one pass over the physical
 * lines. SplitStatements drops blank lines and comments, skips .control blocks, joins
 * continuations to the statement before them and stops at .end; SplitWords cuts a statement's text
 * into words. The order of the checks in the loop matters, as several kinds of line share a first
 * character. Results are copies, so they may outlive the text.
 */
#include "workbench/netlist/statements.h"

#include <algorithm>
#include <cctype>

namespace wb {
namespace {

// Returns a view into the caller's text, not a copy; a text of only white space comes back empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Removes an inline comment: from a ';', or from a '$' that starts a word.
std::string_view StripInlineComment(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ';') return s.substr(0, i);
    // A '$' inside a word stays: "n$1" is kept whole, while "1k $ load" is cut to "1k ".
    if (s[i] == '$' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1]))))
      return s.substr(0, i);
  }
  return s;
}

// `word` must be lower-case, as only the line is folded. What follows it must be white space or
// nothing, so ".ends" does not pass for ".end".
bool IsDotWord(std::string_view line, std::string_view word) {
  const std::string lower = Lower(line.substr(0, word.size()));
  if (lower != word) return false;
  return line.size() == word.size() || std::isspace(static_cast<unsigned char>(line[word.size()]));
}

}  // namespace

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

StatementList SplitStatements(std::string_view text, bool titleLine) {
  StatementList out;
  // A byte-order mark, as some editors write it, is no part of the first line.
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
  // Text of two bytes a character reads as words with NUL bytes between
  // their letters, and so does a file that is no text at all: refused as a
  // whole, at the line of the first.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto before = text.substr(0, nul);
    const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    out.errors.push_back({line, "the file holds NUL bytes (of value 0): not a text the workbench reads (a netlist "
                                "saved as UTF-16 needs saving again as UTF-8 or ASCII)"});
    return out;
  }
  int lineNumber = 0;
  bool inControl = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    const bool lastLine = end == text.size();
    pos = end + 1;
    if (lastLine && raw.empty() && lineNumber > 0) break;
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (lineNumber == 1 && titleLine) {
      out.title = std::string(raw);
      continue;
    }
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    // Tested before the plain '*' comment below, which would swallow it.
    if (line.substr(0, 2) == "*@") {
      if (!inControl) out.settings.push_back({lineNumber, std::string(Trim(line.substr(2))), {}});
      continue;
    }
    if (line.front() == '*') continue;
    if (inControl) {
      if (IsDotWord(line, ".endc")) inControl = false;
      continue;
    }
    if (IsDotWord(line, ".control")) {
      inControl = true;
      continue;
    }
    line = Trim(StripInlineComment(line));
    if (line.empty()) continue;
    if (line.front() == '+') {
      if (out.statements.empty()) {
        out.errors.push_back({lineNumber, "continuation line without a statement before it"});
        continue;
      }
      // Blank and comment lines in between do not break the chain; the statement keeps its first
      // line's number.
      out.statements.back().text += ' ';
      out.statements.back().text += Trim(line.substr(1));
      continue;
    }
    if (IsDotWord(line, ".end")) return out;
    out.statements.push_back({lineNumber, std::string(line), {}});
  }
  if (inControl) out.errors.push_back({lineNumber, ".control block without .endc"});
  return out;
}

std::vector<std::string> SplitWords(std::string_view statement) {
  std::vector<std::string> words;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    // A moved-from string has unspecified content, so it is cleared before reuse.
    current.clear();
  };
  for (char c : statement) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      flush();
    } else if (c == '(' || c == ')' || c == '=') {
      flush();
      // "SIN(0 1)" gives "SIN", "(", "0", "1", ")".
      words.emplace_back(1, c);
    } else {
      current += c;
    }
  }
  flush();
  return words;
}

}  // namespace wb
