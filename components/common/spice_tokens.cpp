/*
 * Cuts parameter text into words and reads those words as key and number pairs. ParseKeyValues
 * relies on SplitWords making = a separate word, so "L1=1m" and "L1 = 1m" both give three words.
 */
#include "components/common/spice_tokens.h"

#include <cctype>

#include "components/common/spice_number.h"

namespace lscomp {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  auto flush = [&] {
    // Adjacent separators leave nothing collected, so no empty words arise.
    if (!current.empty()) words.push_back(std::move(current));
    current.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '(' || c == ')') {
      flush();
    } else if (c == '=') {
      flush();
      words.emplace_back("=");
    } else {
      current.push_back(c);
    }
  }
  flush();
  return words;
}

std::string LowerWord(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<KeyValues> ParseKeyValues(std::string_view text) {
  const std::vector<std::string> words = SplitWords(text);
  KeyValues pairs;
  // Each pair takes exactly three words; a leftover one or two refuse the whole text, while empty
  // text gives an empty list. Repeated keys are all kept, in order.
  for (size_t k = 0; k < words.size(); k += 3) {
    if (k + 2 >= words.size() || words[k] == "=" || words[k + 1] != "=") return std::nullopt;
    const std::optional<double> value = ParseSpiceNumber(words[k + 2]);
    if (!value) return std::nullopt;
    pairs.emplace_back(LowerWord(words[k]), *value);
  }
  return pairs;
}

}  // namespace lscomp
