// Branch numbering and the removal of vertices that no branch touches.
#include <algorithm>
#include <vector>

#include "engine/topology.h"

namespace engine {
namespace {

inline constexpr int32_t kHighestBranch = 32767;  // Indice is a SmallInt
inline constexpr int32_t kVertexValues = 65536;   // Sommet entries are 16-bit

// Counts of removed vertex values below a value (a Fenwick tree) over the
// values 0 .. values - 1.
class RemovedBelow {
 public:
  explicit RemovedBelow(int32_t values) : values_(values), tree_(values + 1, 0), removed_(values, 0) {}
  void Remove(int32_t value) {
    removed_[value] = 1;
    for (int32_t i = value + 1; i <= values_; i += i & -i) ++tree_[i];
  }
  bool Removed(int32_t value) const { return removed_[value] != 0; }
  // Number of removed values in 0 .. value - 1.
  int32_t Below(int32_t value) const {
    int32_t s = 0;
    for (int32_t i = value; i > 0; i -= i & -i) s += tree_[i];
    return s;
  }
  // The value an entry holding `value` after branch numbering holds now.
  uint16_t Current(uint16_t value) const {
    if (value == 0 || Removed(value)) return 0;
    return static_cast<uint16_t>(value - Below(value));
  }

 private:
  int32_t values_;
  std::vector<int32_t> tree_;
  std::vector<uint8_t> removed_;
};

}  // namespace

uint16_t NumberBranches(std::span<RComposant> records, std::span<TGest> gest, int32_t& b) {
  b = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    RComposant& r = records[i];
    TGest& g = gest[i];
    g.ZeroPot = 1;
    r.Indice = -1;
    if (g.Circuit != 1) continue;
    if (!IsGround(r)) {
      for (int p = 0; p < r.RNbBorn; ++p) {
        if (p > 1) ThrowRange(FaultSite::EndIndex, static_cast<int64_t>(i));
        if (r.RBorne[p].LienCode == 0) return 5;
      }
    }
    if (g.Sommet[0] != g.Sommet[1]) {
      g.ZeroPot = 0;
      if (b >= kHighestBranch) ThrowOverflow(FaultSite::BranchNumber, static_cast<int64_t>(i));
      ++b;
      r.Indice = static_cast<int16_t>(b);
    }
  }
  return 0;
}

// Each removal lowers every entry above the removed vertex by one and sets the
// entries on it to 0. Since that renumbering keeps the order of the values,
// an entry's value after all removals is its value before them minus the
// number of removed values below it (0 if its own value was removed); the
// entries are therefore rewritten once at the end. The branch ends on a
// vertex are counted once, by value, since branch records keep their ends.
void RemoveIdleVertices(std::span<const RComposant> records, std::span<TGest> gest, int32_t& l) {
  // The tables cover the values the entries read and rewritten below hold,
  // not every 16-bit value: a small circuit's are a few hundred bytes.
  int32_t highest = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int ends = std::max<int>(2, std::min<int>(records[k].RNbBorn, host::kPinCount));
    for (int p = 0; p < ends; ++p) highest = std::max<int32_t>(highest, gest[k].Sommet[p]);
  }
  const int32_t values = std::min(highest + 1, kVertexValues);
  std::vector<int32_t> branchEnds(values, 0);
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (gest[k].ZeroPot) continue;
    ++branchEnds[gest[k].Sommet[0]];
    ++branchEnds[gest[k].Sommet[1]];
  }
  RemovedBelow removed(values);
  std::vector<uint8_t> cleared(records.size(), 0);
  bool any = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TGest& g = gest[i];
    if (g.Circuit != 1 || !g.ZeroPot) continue;
    const uint16_t base = g.Sommet[0];
    if (removed.Current(base) == 0) continue;
    if (branchEnds[base] != 0) continue;
    removed.Remove(base);
    cleared[i] = 1;
    any = true;
    --l;
  }
  if (!any) return;
  for (std::size_t k = 0; k < records.size(); ++k) {
    TGest& g = gest[k];
    if (cleared[k]) {
      g.Sommet[0] = 0;
      g.Sommet[1] = 0;
    }
    const int ends = records[k].RNbBorn;
    for (int p = 0; p < ends && p < host::kPinCount; ++p) g.Sommet[p] = removed.Current(g.Sommet[p]);
  }
}

}  // namespace engine
