// Parameter text of a coupled pair of inductors.
#include <cmath>

#include "components/common/spice_tokens.h"
#include "components/passive/passive_records.h"

namespace lscomp::passive {

std::optional<CoupledParams> ParseCoupled(std::string_view text) {
  const std::optional<KeyValues> pairs = ParseKeyValues(text);
  if (!pairs) return std::nullopt;
  CoupledParams p;
  bool have_l1 = false, have_l2 = false, have_k = false;
  // Keys may come in any order; an unknown one refuses the text, and a repeated one overwrites, so
  // "K=0.5 K=0.9" leaves 0.9.
  for (const auto& [key, value] : *pairs) {
    if (key == "l1") { p.l1 = value; have_l1 = true; }
    else if (key == "l2") { p.l2 = value; have_l2 = true; }
    else if (key == "k") { p.k = value; have_k = true; }
    else if (key == "ic1") p.ic1 = value;
    else if (key == "ic2") p.ic2 = value;
    else return std::nullopt;
  }
  // The flags tell a missing K from K=0, which is allowed and yields no coupling.
  if (!have_l1 || !have_l2 || !have_k) return std::nullopt;
  // The negated comparisons also refuse NaN.
  if (!(p.l1 > 0) || !(p.l2 > 0) || !(std::fabs(p.k) <= 1.0)) return std::nullopt;
  return p;
}

}  // namespace lscomp::passive
