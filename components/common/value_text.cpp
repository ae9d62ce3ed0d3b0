/*
 * Reads a component's parameter text as ASCII and parses a value with an optional initial
 * condition from its words.
 */
#include "components/common/value_text.h"

#include "components/common/param_text.h"
#include "components/common/spice_number.h"
#include "components/common/spice_tokens.h"

namespace lscomp {

std::optional<ValueWithIc> ParseValueWithIc(std::string_view text) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.empty()) return std::nullopt;
  ValueWithIc out;
  const std::optional<double> value = ParseSpiceNumber(words[0]);
  if (!value) return std::nullopt;
  out.value = *value;
  if (words.size() == 1) return out;
  // With IC present the words must be exactly four: "10u IC=2" splits into 10u, IC, = and 2.
  if (words.size() != 4 || LowerWord(words[1]) != "ic" || words[2] != "=") return std::nullopt;
  out.ic = ParseSpiceNumber(words[3]);
  if (!out.ic) return std::nullopt;
  return out;
}

std::string ParamAscii(const AComposant& c) { return FoldToAscii(ReadParamText(c)); }

}  // namespace lscomp
