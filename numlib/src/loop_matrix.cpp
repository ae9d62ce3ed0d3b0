#include "numlib/src/loop_matrix.h"

#include <cstddef>
#include <deque>

namespace numlib {

std::optional<std::vector<std::vector<int>>> FundamentalLoops(const std::vector<BranchEnds>& branches,
                                                               int vertexCount) {
  if (vertexCount < 1) return std::nullopt;
  const std::size_t nv = static_cast<std::size_t>(vertexCount);
  std::vector<std::vector<int>> incident(nv);  // branch indices touching each vertex
  for (std::size_t k = 0; k < branches.size(); ++k) {
    const BranchEnds& b = branches[k];
    if (b.from < 0 || b.to < 0 || b.from >= vertexCount || b.to >= vertexCount) return std::nullopt;
    incident[static_cast<std::size_t>(b.from)].push_back(static_cast<int>(k));
    if (b.to != b.from) incident[static_cast<std::size_t>(b.to)].push_back(static_cast<int>(k));
  }

  // Breadth-first spanning tree from vertex 0 (the ground): for each vertex
  // the tree branch towards the root and the vertex's depth.
  std::vector<int> parentBranch(nv, -1), depth(nv, -1);
  std::vector<bool> inTree(branches.size(), false);
  std::deque<int> queue{0};
  depth[0] = 0;
  std::size_t reached = 1;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (int k : incident[static_cast<std::size_t>(v)]) {
      const BranchEnds& b = branches[static_cast<std::size_t>(k)];
      const int w = b.from == v ? b.to : b.from;
      if (depth[static_cast<std::size_t>(w)] >= 0) continue;
      depth[static_cast<std::size_t>(w)] = depth[static_cast<std::size_t>(v)] + 1;
      parentBranch[static_cast<std::size_t>(w)] = k;
      inTree[static_cast<std::size_t>(k)] = true;
      ++reached;
      queue.push_back(w);
    }
  }
  if (reached != nv) return std::nullopt;

  const std::size_t loops = branches.size() + 1 - nv;
  std::vector<std::vector<int>> matrix(branches.size(), std::vector<int>(loops, 0));
  std::size_t column = 0;
  for (std::size_t chord = 0; chord < branches.size(); ++chord) {
    if (inTree[chord]) continue;
    matrix[chord][column] = 1;
    // The loop leaves the chord at its end 1 and returns to its end 0
    // through the tree: walk both ends up to their common ancestor.
    int a = branches[chord].to;    // the walk from here runs away from a
    int b = branches[chord].from;  // the walk from here runs towards b
    auto step = [&](int& v, bool leaving) {
      const int k = parentBranch[static_cast<std::size_t>(v)];
      const BranchEnds& e = branches[static_cast<std::size_t>(k)];
      const int parent = e.from == v ? e.to : e.from;
      // Leaving v towards its parent runs the branch from v; arriving at v
      // from its parent runs it towards v.
      const bool fromEnd0 = leaving ? (e.from == v) : (e.from == parent);
      matrix[static_cast<std::size_t>(k)][column] += fromEnd0 ? 1 : -1;
      v = parent;
    };
    while (a != b) {
      if (depth[static_cast<std::size_t>(a)] >= depth[static_cast<std::size_t>(b)]) {
        step(a, true);
      } else {
        step(b, false);
      }
    }
    ++column;
  }
  return matrix;
}

}  // namespace numlib
