/*
 * Makes one pass over the records to collect key and index pairs for three lookups: by a record's
 * own identity, by component number and by the end it links to. A separate step resets the working
 * entry kept for each record.
 */
#include "engine/topology.h"

namespace engine {

TopologyIndex::TopologyIndex(std::span<const RComposant> records) {
  std::vector<std::pair<uint64_t, int32_t>> identity, component, linked;
  identity.reserve(records.size());
  component.reserve(records.size());
  linked.reserve(2 * records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const RComposant& r = records[i];
    const auto index = static_cast<int32_t>(i);
    identity.emplace_back(IdentityKey(r.RComposant, r.RangCompo), index);
    // The cast to 32 bits stops a negative number from sign-extending into the 64-bit key: -1
    // becomes 0xFFFFFFFF.
    component.emplace_back(static_cast<uint32_t>(r.AffiCompo), index);
    if (r.RNbBorn > 2 && firstWideRecord < 0) firstWideRecord = index;
    const int ends = r.RNbBorn < 2 ? r.RNbBorn : 2;
    for (int m = 0; m < ends; ++m) {
      const TBorne& e = r.RBorne[m];
      // Packs record and end into one value: record 5, end 1 gives 11.
      linked.emplace_back(EndKey(e.LienCode, e.LienRang, e.LienBorn), (index << 1) | m);
    }
  }
  byIdentity.Build(std::move(identity));
  byComponent.Build(std::move(component));
  byLinkedEnd.Build(std::move(linked));
}

void InitBookkeeping(std::span<const RComposant> records, std::span<TGest> gest) {
  if (gest.size() != records.size()) ThrowRange(FaultSite::Other, -1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    TGest& g = gest[i];
    g = TGest{};
    g.ZeroPot = 1;
    g.Circuit = 0;
    // Must precede the loop, whose bound is RNbBorn; entries before i are already reset when this
    // throws.
    if (records[i].RNbBorn > host::kPinCount) ThrowRange(FaultSite::PinIndex, static_cast<int64_t>(i));
    for (int p = 0; p < records[i].RNbBorn; ++p) g.Sommet[p] = host::kVertexUnassigned;
  }
}

}  // namespace engine
