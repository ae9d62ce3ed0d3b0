/*
 * Holds the two dial tables and turns command-line text into dial positions, and positions back
 * into text. Apart from "off", ReadTimebase and ReadRange take bare digits as a position; other
 * text loses its unit in ValueWithUnit and is then looked up in the table with Near. UnitText
 * writes table values in the spelling those readers take, for the error messages and for
 * ScalesHelpText. The tables are constant and nothing is kept between calls.
 */
#include "workbench/cli/dial_scales.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "workbench/netlist/spice_value.h"

namespace wb {
namespace {

// The index is the dial position, so the order of the rows decides what --timebase N means: row 12
// is 1 ms.
constexpr TimebaseStep kTimebase[kTimebasePositions] = {
    {0, "Off"},        {5, "5S"},         {2, "2S"},         {1, "1S"},         {0.5, "500mS"},
    {0.2, "200mS"},    {0.1, "100mS"},    {0.05, "50mS"},    {0.02, "20mS"},    {0.01, "10mS"},
    {5e-3, "5mS"},     {2e-3, "2mS"},     {1e-3, "1mS"},     {5e-4, "500\u00b5S"}, {2e-4, "200\u00b5S"},
    {1e-4, "100\u00b5S"}, {5e-5, "50\u00b5S"}, {2e-5, "20\u00b5S"}, {1e-5, "10\u00b5S"}, {5e-6, "5\u00b5S"},
    {2e-6, "2\u00b5S"},  {1e-6, "1\u00b5S"},  {5e-7, "500nS"},   {2e-7, "200nS"},   {1e-7, "100nS"},
    {5e-8, "50nS"},    {2e-8, "20nS"},
};

// The index is the dial position here too. The divided labels are separate text and must agree
// with amperes / 10^9, as 0.05 A does with "50pA".
constexpr RangeStep kRange[kRangePositions] = {
    {5, "5 A", "5nA"},          {1, "1 A", "1nA"},          {0.5, ".5 A", ".5nA"},
    {0.1, ".1 A", ".1nA"},      {0.05, "50mA", "50pA"},     {0.01, "10mA", "10pA"},
    {5e-3, "5mA", "5pA"},       {1e-3, "1mA", "1pA"},       {5e-4, ".5mA", ".5pA"},
    {1e-4, ".1mA", ".1pA"},     {5e-5, "50\u00b5A", "50fA"}, {1e-5, "10\u00b5A", "10fA"},
    {5e-6, "5\u00b5A", "5fA"},  {1e-6, "1\u00b5A", "1fA"},  {5e-7, ".5\u00b5A", ".5fA"},
    {1e-7, ".1\u00b5A", ".1fA"}, {5e-8, "50nA", ".05f"},    {1e-8, "10nA", ".01f"},
};

constexpr double kDivision = 1e9;

// A value with an engineering prefix and `unit`, as the command line takes
// it: "500us", "1ms", "10nA", "0.01fA" (femto is the smallest prefix a
// netlist number has; a value of 0 has none).
std::string UnitText(double v, const char* unit) {
  // Largest scale first, since the first prefix that fits is taken: 5e-4 is too small for m and
  // becomes 500u.
  static const struct {
    double scale;
    const char* prefix;
  } kPrefixes[] = {{1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  for (const auto& p : kPrefixes) {
    // The slack keeps a quotient such as 1e-3 / 1e9, which may land just under 1e-12, at 1p
    // instead of 1000f. At femto any positive value is taken, so 1e-17 gives 0.01f.
    if (v >= p.scale * 0.9999999 || (p.scale == 1e-15 && v > 0)) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g%s%s", v / p.scale, p.prefix, unit);
      return buf;
    }
  }
  return "0";
}

// `text` followed by blanks up to `width` characters (not bytes: the
// labels hold a micro sign).
std::string Padded(const std::string& text, size_t width) {
  size_t chars = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so the two-byte micro sign counts once: "20µS" has
  // 5 bytes but 4 characters and gets 2 blanks at width 6.
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return text + std::string(chars < width ? width - chars : 0, ' ');
}

// Relative to b, because the settings run from 5 down to 1e-17 and no fixed tolerance would suit
// both ends.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

// True when the whole text is a number in 0 .. count - 1; one too large for int fails through ec.
// Use position only after true, since it is stored before the range test.
bool IsPosition(std::string_view text, int count, int& position) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  position = v;
  return v >= 0 && v < count;
}

// Separates positions from values: "5" is position 5, not 5 A. Empty text gives false and is then
// turned down by ValueWithUnit.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The text without blanks and without a trailing "/div"; the value before
// the unit letter `unit` (either case), or nothing without that letter.
std::optional<double> ValueWithUnit(std::string_view text, char unit) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  if (t.size() > 4) {
    std::string tail = t.substr(t.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == "/div") t.resize(t.size() - 4);
  }
  // Only the text is lowered, so `unit` must be passed in lower case. "500uA/div" has become
  // "500uA" here and leaves "500u" for ParseSpiceValue.
  if (t.size() < 2 || std::tolower(static_cast<unsigned char>(t.back())) != unit) return std::nullopt;
  t.pop_back();
  return ParseSpiceValue(t);
}

std::string TimebaseChoices() {
  std::string out = "off";
  for (int p = 1; p < kTimebasePositions; ++p) out += " " + UnitText(kTimebase[p].secondsPerDivision, "s");
  return out;
}

std::string RangeChoices() {
  std::string out;
  for (int p = 0; p < kRangePositions; ++p) out += (p ? " " : "") + UnitText(kRange[p].amperesPerDivision, "A");
  out += "; divided:";
  for (int p = 0; p < kRangePositions; ++p) out += " " + UnitText(kRange[p].amperesPerDivision / kDivision, "A");
  return out;
}

}  // namespace

// A plain index without a range check, as in RangeAt: the caller must keep position on the dial.
const TimebaseStep& TimebaseAt(int position) { return kTimebase[position]; }
const RangeStep& RangeAt(int position) { return kRange[position]; }

std::optional<double> DialSecondsPerDivision(int position) {
  if (position < 1 || position >= kTimebasePositions) return std::nullopt;
  return kTimebase[position].secondsPerDivision;
}

bool ReadTimebase(std::string_view text, int& position, std::string& error) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "off") {
    position = 0;
    return true;
  }
  if (AllDigits(text)) {
    if (IsPosition(text, kTimebasePositions, position)) return true;
    error = "--timebase " + std::string(text) + ": the dial has positions 0 .. 26 (workbench help scales)";
    return false;
  }
  if (const auto v = ValueWithUnit(text, 's')) {
    // Starts at 1 because Near(0, 0) holds: from 0 on, a value of zero seconds would select Off.
    for (int p = 1; p < kTimebasePositions; ++p)
      if (Near(*v, kTimebase[p].secondsPerDivision)) {
        position = p;
        return true;
      }
  }
  error = "--timebase " + std::string(text) + ": not a setting of the time-base dial; it has " + TimebaseChoices() +
          " per division, or a position 0 .. 26 (workbench help scales)";
  return false;
}

bool ReadRange(std::string_view text, RangeSetting& out, std::string& error) {
  if (AllDigits(text)) {
    if (IsPosition(text, kRangePositions, out.position)) {
      out.divided.reset();
      return true;
    }
    error = "--range " + std::string(text) + ": the dial has positions 0 .. 17 (workbench help scales)";
    return false;
  }
  if (const auto v = ValueWithUnit(text, 'a')) {
    // The first pass compares with the button up, the second with it down. The two sets do not
    // overlap (10 nA is the smallest plain range, 5 nA the largest divided one), so a match is
    // unique: "50pA" is 0.05 A / 10^9, position 4 with the button down.
    for (int divided = 0; divided < 2; ++divided)
      for (int p = 0; p < kRangePositions; ++p)
        if (Near(*v, kRange[p].amperesPerDivision / (divided ? kDivision : 1.0))) {
          out.position = p;
          out.divided = divided == 1;
          return true;
        }
  }
  error = "--range " + std::string(text) + ": not a setting of the current-range dial; it has " + RangeChoices() +
          " per division, or a position 0 .. 17 (workbench help scales)";
  return false;
}

std::string ScalesHelpText() {
  std::string out =
      "Time-base dial (--timebase): time per division; one division is 16 display steps.\n"
      "Give the position or the value: --timebase 12, --timebase 1ms, --timebase off.\n"
      "  position  dial    --timebase\n";
  // snprintf cuts a row that does not fit, newline included. The Off row with its note is the
  // longest at 90 characters, so a longer note needs a larger buffer.
  char line[96];
  for (int p = 0; p < kTimebasePositions; ++p) {
    const std::string value = p == 0 ? "off" : UnitText(kTimebase[p].secondsPerDivision, "s");
    std::snprintf(line, sizeof line, "  %8d  %s  %s%s\n", p, Padded(kTimebase[p].label, 6).c_str(), value.c_str(),
                  p == 0 ? "  (the time per division is host parameter 1: 16 x the .tran step)" : "");
    out += line;
  }
  out +=
      "\nCurrent-range dial (--range): current per division; the division button (--divide)\n"
      "divides every range by 10^9. Give the position or the value: --range 5, --range 10mA,\n"
      "--range 500uA/div; a value of 5nA or less is a divided range and presses the button.\n"
      "  position  dial   --range  divided  --range --divide\n";
  for (int p = 0; p < kRangePositions; ++p) {
    // Only the first label can hold a micro sign and needs Padded; the other columns are ASCII,
    // where the byte count of %-7s lines up.
    std::snprintf(line, sizeof line, "  %8d  %s  %-7s  %-7s  %s\n", p, Padded(kRange[p].label, 5).c_str(),
                  UnitText(kRange[p].amperesPerDivision, "A").c_str(), kRange[p].dividedLabel,
                  UnitText(kRange[p].amperesPerDivision / kDivision, "A").c_str());
    out += line;
  }
  out +=
      "\nPosition dial (--position): height of the zero line, 0 (bottom) .. 10 (top), 5 the centre;\n"
      "each step is one division of the range.\n"
      "Prefixes: f p n u (or \u00b5) m k meg, as in a netlist (\"1ms\" and \"1Ms\" are both milli).\n";
  return out;
}

}  // namespace wb
