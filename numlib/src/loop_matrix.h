// Fundamental loop (mesh) matrix of a connected graph.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace numlib {

// Vertices of a branch: `from` is the vertex of end 0, `to` that of end 1.
struct BranchEnds {
  int from = 0;
  int to = 0;
};

// Loop matrix B of the graph with `vertexCount` vertices and the given
// branches: one row per branch, one column per chord of a spanning tree
// (branches.size() - vertexCount + 1 columns). Entry (k, c) is +1 when loop c
// runs through branch k from end 0 to end 1, -1 the other way, 0 when branch
// k is not in loop c. Loop c runs through its chord from end 0 to end 1; the
// chords are the branches outside the tree, in branch order. Every row of B
// times the branch voltages is a Kirchhoff voltage equation.
// Empty optional when the branches do not span every vertex (the graph is
// not connected) or a branch names a vertex outside 0 .. vertexCount - 1.
std::optional<std::vector<std::vector<int>>> FundamentalLoops(const std::vector<BranchEnds>& branches,
                                                               int vertexCount);

}  // namespace numlib
