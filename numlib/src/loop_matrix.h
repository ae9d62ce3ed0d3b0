// Fundamental loop (mesh) matrix of a connected graph.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace numlib {

// Vertices of a branch: `from` is the vertex of end 0, `to` that of end 1.
struct BranchEnds {
  int from = 0;
  int to = 0;
};

// One non-zero entry of a loop matrix: branch `branch` runs through loop
// `loop` in direction `sign` (+1 from end 0 to end 1, -1 the other way).
struct LoopEntry {
  int branch = 0;
  int loop = 0;
  int sign = 0;
};

// The non-zero entries of a loop matrix, loop by loop (all entries of loop 0
// first, then loop 1, ...), each (branch, loop) pair at most once. A circuit
// has about as many entries as branches times the length of its loops, so
// this stays proportional to the circuit where the dense matrix grows with
// branches times loops.
struct SparseLoops {
  std::size_t loops = 0;            // columns of the matrix
  std::vector<LoopEntry> entries;
};

// Loop matrix B of the graph with `vertexCount` vertices and the given
// branches: one row per branch, one column per chord of a spanning tree
// (branches.size() - vertexCount + 1 columns). Entry (k, c) is +1 when loop c
// runs through branch k from end 0 to end 1, -1 the other way, 0 when branch
// k is not in loop c. Loop c runs through its chord from end 0 to end 1; the
// chords are the branches outside the tree, in branch order. Every row of B
// times the branch voltages is a Kirchhoff voltage equation. The tree is a
// breadth-first tree from vertex 0, so loops are as short as the tree allows.
// Empty optional when the branches do not span every vertex (the graph is
// not connected) or a branch names a vertex outside 0 .. vertexCount - 1.
// Time and memory are linear in the branches plus the entries.
std::optional<SparseLoops> FundamentalLoopEntries(const std::vector<BranchEnds>& branches, int vertexCount);

// The same matrix written out densely, branches x loops. Only for small
// graphs (its size grows as branches x loops).
std::optional<std::vector<std::vector<int>>> FundamentalLoops(const std::vector<BranchEnds>& branches,
                                                               int vertexCount);

}  // namespace numlib
