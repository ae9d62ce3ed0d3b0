// Reference pin-link pass for benchmarks: the plain scans, one search over
// every placed component for each linked pin.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/records.h"

namespace reference {

// Turns links between component pins into links between record ends: a first-match scan finds the
// target component, then recordOf finds the record on either side. The first bad link ends the
// pass with its text, leaving the links already written in place; an empty result means success.
inline std::u16string_view LinkPins(std::span<const AComposant> comps, std::span<RComposant> recs,
                                    const std::vector<int32_t>& AiRi) {
  const int64_t J = static_cast<int64_t>(recs.size()) - 1;
  // Relies on a component's records lying together from AiRi[i] on; a one-ended record matches by
  // RABorn[0] alone.
  auto recordOf = [&](int64_t i, int64_t p) -> int64_t {
    for (int64_t r = AiRi.at(i); r <= J && recs[r].AffiCompo == i; ++r)
      if (recs[r].RABorn[0] == p || (recs[r].RABorn[1] == p && recs[r].RNbBorn != 1)) return r;
    return -1;
  };
  for (int64_t i = 0; i < static_cast<int64_t>(comps.size()); ++i) {
    for (int64_t p = 0; p < comps[i].RNbBorn; ++p) {
      const TBorne& pin = comps[i].RBorne[p];
      if (pin.LienCode == 0) continue;
      int64_t k = -1;
      for (int64_t c = 0; c < static_cast<int64_t>(comps.size()); ++c)
        if (comps[c].RComposant == pin.LienCode && comps[c].RangCompo == pin.LienRang) {
          k = c;
          break;
        }
      if (k < 0) continue;
      const int64_t q = pin.LienBorn;
      if (k == i && q == p) return u"Same link error";
      const int64_t w = recordOf(i, p);
      if (w < 0) return u"Link error";
      const int64_t t = recordOf(k, q);
      if (t < 0) return u"link error";
      TBorne& e = recs[w].RBorne[recs[w].RABorn[0] == p ? 0 : 1];
      e.LienCode = recs[t].RComposant;
      // The target record's own RangCompo replaces the component's, since the link now names a
      // record.
      e.LienRang = recs[t].RangCompo;
      // With RABorn {1, 0} in the target record, pin 0 gives end 1.
      e.LienBorn = recs[t].RABorn[0] == q ? 0 : 1;
    }
  }
  return {};
}

}  // namespace reference
