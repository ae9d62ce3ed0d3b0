// NumSommet and the vertex numbering: grounds first, then every other end.
//
// NumSommet is a depth-first walk with an explicit stack over record ends:
// give the vertex to the end, follow its link forward to the first record of
// the named identity, then backward to every end that names it, in index
// order. The vertex is the same for the whole walk.
#include <algorithm>
#include <limits>

#include "engine/topology.h"

namespace engine {
namespace {

inline constexpr int64_t kHighestVertex = 65535;  // Sommet entries are 16-bit
inline constexpr int64_t kHighestPin = 60;        // Sommet has 61 entries

// Enter stamps the end and tries its forward link once; Backward is resumed each time an end
// pushed from this frame is finished.
enum class Phase : uint8_t { Enter, Backward };

// One end being visited: record a, end p. group stays -1 when no end names this one, and pos is
// the next place in the group to try.
struct Frame {
  int32_t a;
  uint8_t p;
  Phase phase;
  int32_t group;
  int32_t pos;
};

}  // namespace

VertexNumbering::VertexNumbering(const TopologyIndex& index, std::span<const RComposant> records,
                                 std::span<TGest> gest)
    : index_(index), records_(records), gest_(gest), numbered_(records.size(), 0),
      skip_(index.byLinkedEnd.GroupCount(), 0) {}

// Ends 0 and 1 are judged by their bits in numbered_, higher ones by their Sommet entry: a byte of
// 2 means end 1 has its vertex and end 0 has not. An end beyond RNbBorn counts as nothing to
// number, so the walk does not go there.
bool VertexNumbering::Unnumbered(int64_t k, int64_t q) const {
  if (q >= records_[k].RNbBorn) return false;
  if (q < 2) return ((numbered_[k] >> q) & 1) == 0;
  return gest_[k].Sommet[q] == host::kVertexUnassigned;
}

void VertexNumbering::NumSommet(int64_t a0, int64_t p0, int64_t v) {
  const auto n = static_cast<int64_t>(records_.size());
  if (a0 < 0 || a0 >= n) ThrowRange(FaultSite::RecordIndex, a0);
  // Group entries hold record * 2 + end, so 7 is end 1 of record 3. A firstWideRecord of 3 gives a
  // limit of 8, which still lets both ends of record 3 be visited.
  const int64_t limit = index_.firstWideRecord >= 0 ? (index_.firstWideRecord + 1) * 2
                                                    : std::numeric_limits<int64_t>::max();
  std::vector<Frame> stack;
  auto push = [&](int64_t a, int64_t p) {
    // Both checks come before the casts to 16 and 8 bits, which would otherwise wrap a bad value
    // into a valid-looking one.
    if (v > kHighestVertex) ThrowOverflow(FaultSite::VertexNumber, a);
    if (p > kHighestPin || p < 0) ThrowRange(FaultSite::PinIndex, a);
    stack.push_back(Frame{static_cast<int32_t>(a), static_cast<uint8_t>(p), Phase::Enter, -1, 0});
  };
  push(a0, p0);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const RComposant& r = records_[f.a];
    if (f.phase == Phase::Enter) {
      gest_[f.a].Sommet[f.p] = static_cast<uint16_t>(v);
      if (f.p < 2) numbered_[f.a] = static_cast<uint8_t>(numbered_[f.a] | (1u << f.p));
      if (f.p > 1) ThrowRange(FaultSite::EndIndex, f.a);
      f.phase = Phase::Backward;
      f.group = index_.byLinkedEnd.Find(EndKey(r.RComposant, r.RangCompo, f.p));
      f.pos = 0;
      const TBorne& e = r.RBorne[f.p];
      if (e.LienCode != 0) {
        const int32_t g = index_.byIdentity.Find(IdentityKey(e.LienCode, e.LienRang));
        if (g >= 0) {
          const int32_t k = index_.byIdentity.Group(g)[0];
          const int64_t q = e.LienBorn;
          // Checked before Unnumbered, which may use q as an index into Sommet.
          if (q > kHighestPin) ThrowRange(FaultSite::PinIndex, f.a);
          if (Unnumbered(k, q)) {
            push(k, q);
            continue;
          }
        }
      }
      continue;
    }
    if (f.group >= 0) {
      const auto g = index_.byLinkedEnd.Group(f.group);
      const auto size = static_cast<int32_t>(g.size());
      // Within this object a numbered end never becomes unnumbered again, so the finished start of
      // a group is skipped for good, by other frames and later walks too.
      int32_t& skip = skip_[f.group];
      while (skip < size && g[skip] < limit && !Unnumbered(g[skip] >> 1, g[skip] & 1)) ++skip;
      int32_t pos = std::max(f.pos, skip);
      while (pos < size && g[pos] < limit && !Unnumbered(g[pos] >> 1, g[pos] & 1)) ++pos;
      if (pos < size && g[pos] < limit) {
        // Saved before the push, because growing the stack may move the frames and leave f
        // dangling.
        f.pos = pos + 1;
        push(g[pos] >> 1, g[pos] & 1);
        continue;
      }
    }
    // With a wide record present no frame is popped: the first one that runs out of ends below the
    // limit faults here.
    if (index_.firstWideRecord >= 0) ThrowRange(FaultSite::EndIndex, index_.firstWideRecord);
    stack.pop_back();
  }
}

// Returns a message number, or 0 when all is well: 2 at the first circuit record with an
// unresolved link, even if grounds before it are already numbered, and 4 when there is no ground.
// It must run before NumberVertices, which takes vertex 0 as given out.
uint16_t VertexNumbering::CheckAndNumberGrounds() {
  int64_t grounds = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (gest_[i].Circuit != 1) continue;
    if (records_[i].LienCompo == host::kUnresolvedLink) return 2;
    if (IsGround(records_[i])) {
      NumSommet(static_cast<int64_t>(i), 0, 0);
      ++grounds;
    }
  }
  return grounds == 0 ? 4 : 0;
}

// Counting starts at 1 because 0 belongs to the grounds, so the result is the highest vertex
// number. One walk can number ends of many records, which the loop then passes over.
int32_t VertexNumbering::NumberVertices() {
  int32_t l = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (gest_[i].Circuit != 1) continue;
    for (int64_t p = 0; p < records_[i].RNbBorn; ++p) {
      if (Unnumbered(static_cast<int64_t>(i), p)) {
        ++l;
        NumSommet(static_cast<int64_t>(i), p, l);
      }
    }
  }
  return l;
}

}  // namespace engine
