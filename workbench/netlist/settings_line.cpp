/*
 * Carries an instrument's settings between three forms: the struct, the host record's texts and a
 * "*@" line of the netlist. RewriteSettings finds the place for that line in the current text,
 * with the help of SplitStatements and SplitWords, and hands it to WriteSettings, which copies the
 * text line by line and puts in what SettingsComment builds. Line numbers count from 1 throughout,
 * and the functions keep no state between calls.
 */
#include "workbench/netlist/settings_line.h"

#include <algorithm>
#include <charconv>

#include "workbench/netlist/statements.h"
#include <vector>

namespace wb {
namespace {

std::u16string Ascii16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The whole text must be one int: "12a", "+5" and "2147483648" (out of range) give nothing. Eleven
// characters are enough for the longest int, "-2147483648".
std::optional<int> ReadInt(const std::u16string& text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::string ascii;
  for (char16_t c : text) {
    // Checked before the cast, which would otherwise cut U+0135 down to 0x35, the digit '5'.
    if (c > 0x7f) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  int v = 0;
  const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return v;
}

}  // namespace

KeptTexts ToKeptTexts(const InstrumentSettings& s) {
  KeptTexts t;
  if (s.timebase) t.timebase = Ascii16(std::to_string(*s.timebase));
  if (s.range) {
    t.range = Ascii16(std::to_string(*s.range));
    // With a range, an unset divide becomes "0" and so reads back as false; without a range, a set
    // divide is dropped.
    t.divide = s.divide.value_or(false) ? u"-1" : u"0";
  }
  return t;
}

InstrumentSettings FromKeptTexts(const std::u16string& timebase, const std::u16string& divide,
                                 const std::u16string& range) {
  InstrumentSettings s;
  s.timebase = ReadInt(timebase);
  s.range = ReadInt(range);
  if (s.range) s.divide = ReadInt(divide).value_or(0) != 0;
  return s;
}

std::string SettingsComment(const InstrumentSettings& s) {
  std::string line = "*@ " + s.designator;
  if (s.timebase) line += " timebase=" + std::to_string(*s.timebase);
  if (s.range) line += " range=" + std::to_string(*s.range);
  if (s.divide) line += std::string(" divide=") + (*s.divide ? "1" : "0");
  return line;
}

std::string WriteSettings(std::string_view text, const InstrumentSettings& s, int beforeLine) {
  // One CRLF anywhere makes every line end CRLF, since all line ends are written anew below.
  const bool crlf = text.find("\r\n") != std::string_view::npos;
  const std::string eol = crlf ? "\r\n" : "\n";
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  const bool finalEol = !text.empty() && text.back() == '\n';
  const std::string comment = SettingsComment(s);
  std::string out;
  bool written = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (s.line > 0 && number == s.line) {
      out += comment + eol;
      written = true;
      continue;
    }
    if (s.line <= 0 && number == beforeLine && !written) {
      out += comment + eol;
      written = true;
    }
    out += std::string(lines[i]);
    if (i + 1 < lines.size() || finalEol) out += eol;
  }
  // No line matched, as when `beforeLine` is 0 or past the end: the comment goes last, once an
  // unterminated last line has been given its line end.
  if (!written) {
    if (!out.empty() && !finalEol) out += eol;
    out += comment + eol;
  }
  return out;
}

std::string_view LineOf(std::string_view text, int number) {
  size_t pos = 0;
  for (int i = 1; i < number; ++i) {
    pos = text.find('\n', pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  if (pos > text.size()) return {};
  // Without a further newline, npos - pos is a huge count, which substr cuts to the rest of the
  // text.
  std::string_view line = text.substr(pos, text.find('\n', pos) - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::optional<std::string> RewriteSettings(std::string_view current, const InstrumentSettings& s,
                                           std::string_view anchor, std::string& error) {
  InstrumentSettings placed = s;
  // The number in `s` may be stale, so the place is searched anew; 0 also means "none found yet"
  // in the loop.
  placed.line = 0;
  for (const Statement& kept : SplitStatements(current).settings) {
    const std::vector<std::string> words = SplitWords(kept.text);
    if (words.empty() || Lower(words[0]) != Lower(s.designator)) continue;
    if (placed.line != 0) {
      error = "it now has two settings lines of " + s.designator + " (lines " + std::to_string(placed.line) + " and " +
              std::to_string(kept.line) + ")";
      return std::nullopt;
    }
    placed.line = kept.line;
  }
  int before = 0;
  if (placed.line == 0) {
    int found = 0;
    int number = 1;
    for (size_t pos = 0; pos <= current.size(); ++number) {
      const size_t end = std::min(current.find('\n', pos), current.size());
      std::string_view line = current.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // `end > pos` keeps the empty piece after a final newline from matching an empty anchor.
      if (line == anchor && end > pos) {
        ++found;
        before = number;
      }
      pos = end + 1;
    }
    if (found != 1) {
      error = found == 0 ? "the line '" + std::string(anchor) + "' is no longer in it"
                         : "the line '" + std::string(anchor) + "' is in it " + std::to_string(found) + " times";
      return std::nullopt;
    }
  }
  return WriteSettings(current, placed, before);
}

}  // namespace wb
