/*
 * Keeps the solver state of a running circuit in step with the host's block and finds that state
 * again on later calls. Refresh() turns the incidence matrix into branch ends for the core and the
 * records into a branch-to-record map, rebuilding either one only when its check no longer
 * matches. The registry keys contexts by three addresses in the block; For() moves the match to
 * the front, refreshes it and then fills last_, the shortcut the accept calls test first. Arrays()
 * and NoteAcceptBranches() size by the core's branch count, so they belong after a refresh.
 */
#include "numlib/src/run_context.h"

#include <cstddef>
#include <cstring>

#include "numlib/src/incidence_row.h"

namespace numlib {
namespace {

// The vertices of one incidence row: -1 at end 0, +1 at end 1, 0 elsewhere.
BranchEnds ReadIncidenceRow(const TI& row, int64_t columns) {
  // The search below gets a bare pointer and trusts `columns` as its length.
  if (row.Count() != columns) throw host::RangeError("incidence row of the wrong length");
  int from = -1, to = -1;
  const RowEnds found = FindRowEnds(row.Data, columns, from, to);
  if (found == RowEnds::kMalformed) throw host::RangeError("malformed incidence row");
  if (found == RowEnds::kMissing) throw host::RangeError("incidence row without two ends");
  return {from, to};
}

}  // namespace

void RunContext::Refresh(const TBlockPar& block, bool full) {
  if (block.j < 0 || block.l < 1 || block.A == nullptr || block.PR == nullptr)
    throw host::RangeError("block without branches");
  // j and l are highest indices, so j = 4 and l = 2 mean 5 rows of 3 entries; widening comes
  // before the addition so that it cannot overflow.
  const int64_t nb = static_cast<int64_t>(block.j) + 1;
  const int64_t columns = static_cast<int64_t>(block.l) + 1;
  const TA& incidence = *block.A;
  if (incidence.Count() != nb) throw host::RangeError("incidence matrix of the wrong size");
  // Until the refresh has finished, the context knows no branch, and until
  // the next integration no device's wish.
  branches = 0;
  wantsAccept.clear();

  // The incidence matrix: re-read only when a row moved or lost its ends.
  bool same = !fresh && core.BranchCount() == nb && core.VertexCount() == columns &&
              static_cast<int64_t>(rows.size()) == nb;
  if (same && !full) {
    // The quick check: the row variables, one pointer each, side by side
    // with those kept, compared as one block of memory.
    same = std::memcmp(incidence.Data, rows.data(), static_cast<std::size_t>(nb) * sizeof(TI)) == 0;
  }
  // Pointer and length are compared before the kept ends index into the row.
  for (int64_t k = 0; same && full && k < nb; ++k) {
    const TI& row = incidence.Data[k];
    const BranchEnds& e = core.Ends()[static_cast<std::size_t>(k)];
    same = row.Data == rows[static_cast<std::size_t>(k)].Data && row.Count() == columns && row.Data[e.from] == -1.0 &&
           row.Data[e.to] == 1.0;
  }
  if (!same) {
    // Built aside, so that a malformed row throws before the kept rows or the core change.
    std::vector<BranchEnds> ends(static_cast<std::size_t>(nb));
    std::vector<TI> newRows(static_cast<std::size_t>(nb), TI{nullptr});
    for (int64_t k = 0; k < nb; ++k) {
      const TI& row = incidence.At(k);
      ends[static_cast<std::size_t>(k)] = ReadIncidenceRow(row, columns);
      newRows[static_cast<std::size_t>(k)] = row;
    }
    rows = std::move(newRows);
    core.SetTopology(std::move(ends), static_cast<int>(columns));
    // The integrator's kept points and the failed step belong to the old topology.
    integrator.Reset(core.BranchCount());
    failed.valid = false;
  }

  // The record of each branch: the record whose Indice is the branch.
  const PTRc& records = *block.PR;
  bool mapped = !fresh && static_cast<int64_t>(recordOf.size()) == nb;
  for (int64_t k = 0; mapped && full && k < nb; ++k) {
    const RComposant* r = records.Find(recordOf[static_cast<std::size_t>(k)]);
    mapped = r != nullptr && r->Indice == k;
  }
  if (!mapped) {
    // -1 marks a branch still without a record, which also exposes duplicates. Records with Indice
    // 2, -1, 0, 1 and three branches give {2, 3, 0}.
    recordOf.assign(static_cast<std::size_t>(nb), -1);
    for (int64_t i = 0; i < records.Count(); ++i) {
      const int k = records.Data[i].Indice;
      if (k < 0) continue;
      if (k >= nb || recordOf[static_cast<std::size_t>(k)] >= 0)
        throw host::RangeError("branch numbers of the records do not match the block");
      recordOf[static_cast<std::size_t>(k)] = static_cast<int>(i);
    }
    for (int r : recordOf)
      if (r < 0) throw host::RangeError("a branch has no record");
  }
  if (block.TAdr.Count() < nb) throw host::RangeError("CalCompo table too short");
  recordsSeen = records.Data;
  incidenceSeen = incidence.Data;
  // Set last: a throw above leaves the count at 0, and Knows() then refuses every branch.
  branches = core.BranchCount();
  fresh = false;
}

void RunContext::NoteAcceptBranches() {
  // With four branches and the core naming 1 and 3, the bytes become 0, 1, 0, 1.
  wantsAccept.assign(static_cast<std::size_t>(core.BranchCount()), 0);
  for (const int k : core.AcceptBranches())
    if (k >= 0 && static_cast<std::size_t>(k) < wantsAccept.size()) wantsAccept[static_cast<std::size_t>(k)] = 1;
}

EngineArrays RunContext::Arrays(const TBlockPar& block) const {
  // The spans view the block's own memory, so writes through them reach the engine's arrays.
  const int64_t nb = core.BranchCount();
  return EngineArrays{CheckedSpan(block.Vm, nb), CheckedSpan(block.Par, nb),
                      IterateArrays{CheckedSpan(block.Vj, nb), CheckedSpan(block.Aj, nb), CheckedSpan(block.Am, nb)}};
}

// Leaves the list order alone, so last_ still refers to the first entry.
RunContext* RunRegistry::Find(const TBlockPar& block) {
  const Key key = KeyOf(block);
  for (Entry& e : entries_)
    if (e.key == key) return e.context.get();
  return nullptr;
}

RunContext* RunRegistry::ForBranchLookedUp(const TBlockPar& block, int32_t recordIndex, int32_t k) {
  RunContext* c = Find(block);
  // The null tests must precede Knows(), which reads through both pointers.
  if (c != nullptr && !c->fresh && block.A != nullptr && block.PR != nullptr && Knows(*c, block, recordIndex, k))
    return c;
  c = &For(block);
  const bool known = k >= 0 && k < c->core.BranchCount() && c->recordOf[static_cast<std::size_t>(k)] == recordIndex;
  return known ? c : nullptr;
}

RunContext& RunRegistry::For(const TBlockPar& block) {
  const Key key = KeyOf(block);
  auto it = entries_.begin();
  while (it != entries_.end() && !(it->key == key)) ++it;
  if (it == entries_.end()) {
    // A ninth run drops the context that For() has gone longest without using.
    entries_.push_front(Entry{key, std::make_unique<RunContext>()});
    while (entries_.size() > kMaxRunContexts) entries_.pop_back();
  } else if (it != entries_.begin()) {
    // Splicing relinks the node, so pointers to the context stay valid.
    entries_.splice(entries_.begin(), entries_, it);
  }
  RunContext& context = *entries_.front().context;
  // Cleared first because Refresh() may reallocate recordOf or throw; either would leave the
  // shortcut stale.
  last_ = LastRun{};
  context.Refresh(block, context.fresh || StartsAtTimeZero(block.Dxt, block.T));
  last_ = LastRun{block.A,
                  block.PR,
                  block.Vm.Data,
                  context.incidenceSeen,
                  context.recordsSeen,
                  context.recordOf.data(),
                  static_cast<uint64_t>(context.branches),
                  block.j,
                  &context};
  return context;
}

}  // namespace numlib
