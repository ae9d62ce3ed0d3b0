// MarqCircuit: marks the instrument's circuit.
//
// A depth-first walk with an explicit stack. Each frame goes through the
// steps of one record in a fixed order: mark it; the other records of its
// component, in index order; its dependency; then for each end, forward to
// the records its link names (in index order, stopping at the first one
// already marked) and backward to the ends that name it (in index order).
// Records already marked at the leading edge of a group are skipped through
// a per-group cursor, which changes nothing since marks are never removed.
#include <algorithm>
#include <limits>

#include "engine/topology.h"

namespace engine {
namespace {

enum class Phase : uint8_t { Enter, SameComponent, Dependency, EndStart, Forward, Backward };

struct Frame {
  int32_t a;       // the record
  Phase phase;
  uint8_t p;       // the end being followed
  int32_t group;   // group being scanned, -1 for none
  int32_t pos;     // next position in that group
};

}  // namespace

void MarqCircuit(const TopologyIndex& index, std::span<const RComposant> records,
                 std::span<TGest> gest, int64_t start) {
  const auto n = static_cast<int64_t>(records.size());
  if (start < 0 || start >= n || static_cast<int64_t>(gest.size()) != n)
    ThrowRange(FaultSite::RecordIndex, start);
  auto marked = [&](int64_t k) { return gest[k].Circuit == 1; };
  // A backward scan meets the first record with more than two ends and fails
  // there: only the ends before that point (and its own ends 0 and 1) count.
  const int64_t limit = index.firstWideRecord >= 0 ? (index.firstWideRecord + 1) * 2
                                                   : std::numeric_limits<int64_t>::max();
  std::vector<int32_t> componentSkip(index.byComponent.GroupCount(), 0);
  std::vector<int32_t> backwardSkip(index.byLinkedEnd.GroupCount(), 0);
  std::vector<Frame> stack;
  auto push = [&](int64_t a) {
    stack.push_back(Frame{static_cast<int32_t>(a), Phase::Enter, 0, -1, 0});
  };
  push(start);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const RComposant& r = records[f.a];
    switch (f.phase) {
      case Phase::Enter:
        gest[f.a].Circuit = 1;
        f.group = index.byComponent.Find(static_cast<uint32_t>(r.AffiCompo));
        f.pos = 0;
        f.phase = Phase::SameComponent;
        break;
      case Phase::SameComponent: {
        const auto g = index.byComponent.Group(f.group);
        const auto size = static_cast<int32_t>(g.size());
        int32_t& skip = componentSkip[f.group];
        while (skip < size && marked(g[skip])) ++skip;
        int32_t pos = std::max(f.pos, skip);
        while (pos < size && marked(g[pos])) ++pos;
        if (pos < size) {
          f.pos = pos + 1;
          push(g[pos]);
          continue;
        }
        f.phase = Phase::Dependency;
        break;
      }
      case Phase::Dependency: {
        f.phase = Phase::EndStart;
        f.p = 0;
        if (r.LienCompo != 0 && r.LienCompo != host::kUnresolvedLink) {
          const int64_t t = static_cast<int64_t>(f.a) + r.LienCompo;
          if (t > std::numeric_limits<int32_t>::max()) ThrowOverflow(FaultSite::Dependency, f.a);
          if (t < 0 || t >= n) ThrowRange(FaultSite::RecordIndex, f.a);
          if (!marked(t)) {
            push(t);
            continue;
          }
        }
        break;
      }
      case Phase::EndStart: {
        if (f.p >= r.RNbBorn) {
          stack.pop_back();
          continue;
        }
        if (f.p > 1) ThrowRange(FaultSite::EndIndex, f.a);
        const TBorne& e = r.RBorne[f.p];
        f.group = e.LienCode != 0 ? index.byIdentity.Find(IdentityKey(e.LienCode, e.LienRang)) : -1;
        f.pos = 0;
        f.phase = Phase::Forward;
        break;
      }
      case Phase::Forward: {
        if (f.group >= 0) {
          const auto g = index.byIdentity.Group(f.group);
          if (f.pos < static_cast<int32_t>(g.size()) && !marked(g[f.pos])) {
            const int32_t k = g[f.pos++];
            push(k);
            continue;
          }
        }
        f.group = index.byLinkedEnd.Find(EndKey(r.RComposant, r.RangCompo, f.p));
        f.pos = 0;
        f.phase = Phase::Backward;
        break;
      }
      case Phase::Backward: {
        if (f.group >= 0) {
          const auto g = index.byLinkedEnd.Group(f.group);
          const auto size = static_cast<int32_t>(g.size());
          int32_t& skip = backwardSkip[f.group];
          while (skip < size && g[skip] < limit && marked(g[skip] >> 1)) ++skip;
          int32_t pos = std::max(f.pos, skip);
          while (pos < size && g[pos] < limit && marked(g[pos] >> 1)) ++pos;
          if (pos < size && g[pos] < limit) {
            f.pos = pos + 1;
            push(g[pos] >> 1);
            continue;
          }
        }
        if (index.firstWideRecord >= 0) ThrowRange(FaultSite::EndIndex, index.firstWideRecord);
        ++f.p;
        f.phase = Phase::EndStart;
        break;
      }
    }
  }
}

}  // namespace engine
