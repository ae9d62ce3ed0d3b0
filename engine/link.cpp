// Pin links: each link the host recorded on a component's pin is copied to
// the end of the record that stands for that pin.
#include <unordered_map>

#include "engine/assembly.h"
#include "engine/run_fault.h"
#include "engine/topology.h"

namespace engine {
namespace {

// The record of component i standing for pin p: from the component's first
// record on, through the records that belong to it, the first whose end 0 is
// the pin, or whose end 1 is while it has more than one end. Results are
// kept, since many links may name the pins of one component.
class PinRecords {
 public:
  PinRecords(std::span<const RComposant> records, const std::vector<int32_t>& AiRi)
      : records_(records), AiRi_(AiRi) {}

  // Record index, or -1 when the records of the component run out.
  int64_t Find(int64_t i, int64_t p) {
    const uint64_t key = (static_cast<uint64_t>(i) << 16) | static_cast<uint16_t>(p);
    auto [it, fresh] = cache_.try_emplace(key, -1);
    if (!fresh) return it->second;
    const auto n = static_cast<int64_t>(records_.size());
    for (int64_t r = AiRi_.at(static_cast<std::size_t>(i)); r < n && records_[r].AffiCompo == i; ++r) {
      const RComposant& rec = records_[r];
      if (rec.RABorn[0] == p || (rec.RABorn[1] == p && rec.RNbBorn != 1)) {
        it->second = r;
        break;
      }
    }
    return it->second;
  }

 private:
  std::span<const RComposant> records_;
  const std::vector<int32_t>& AiRi_;
  std::unordered_map<uint64_t, int64_t> cache_;
};

}  // namespace

std::u16string_view LinkPins(std::span<const AComposant> components, std::span<RComposant> records,
                             const std::vector<int32_t>& AiRi) {
  // The first placed component of each identity (code, number).
  std::unordered_map<uint64_t, int64_t> byIdentity;
  for (std::size_t k = 0; k < components.size(); ++k)
    byIdentity.try_emplace(IdentityKey(components[k].RComposant, components[k].RangCompo),
                           static_cast<int64_t>(k));
  PinRecords pins(records, AiRi);
  for (std::size_t ci = 0; ci < components.size(); ++ci) {
    const auto i = static_cast<int64_t>(ci);
    const AComposant& a = components[ci];
    for (int64_t p = 0; p < a.RNbBorn; ++p) {
      if (p >= host::kPinCount) ThrowRange(FaultSite::PinIndex, i);
      const TBorne& pin = a.RBorne[p];
      if (pin.LienCode == 0) continue;
      auto found = byIdentity.find(IdentityKey(pin.LienCode, pin.LienRang));
      if (found == byIdentity.end()) continue;  // names no placed component: skipped
      const int64_t k = found->second;
      const int64_t q = pin.LienBorn;
      if (k == i && q == p) return kTextSameLink;
      const int64_t w = pins.Find(i, p);
      if (w < 0) return kTextLink;
      const int64_t t = pins.Find(k, q);
      if (t < 0) return kTextLinkedPin;
      RComposant& from = records[w];
      const RComposant& to = records[t];
      TBorne& end = from.RBorne[from.RABorn[0] == p ? 0 : 1];
      end.LienCode = to.RComposant;
      end.LienRang = to.RangCompo;
      end.LienBorn = to.RABorn[0] == q ? 0 : 1;
    }
  }
  return {};
}

Flow LinkPins(RunContext& ctx) {
  const std::u16string_view error = LinkPins(PlacedComponents(ctx), Records(ctx), ctx.AiRi);
  if (!error.empty()) return Fail(ctx, error);
  return Flow::Continue;
}

}  // namespace engine
