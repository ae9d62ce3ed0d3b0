#include "numlib/src/loop_matrix.h"

#include <cstddef>
#include <deque>

namespace numlib {

std::optional<SparseLoops> FundamentalLoopEntries(const std::vector<BranchEnds>& branches, int vertexCount) {
  if (vertexCount < 1) return std::nullopt;
  const std::size_t nv = static_cast<std::size_t>(vertexCount);
  // Branches touching each vertex, as one array indexed by vertex offsets.
  std::vector<std::size_t> first(nv + 1, 0);
  for (const BranchEnds& b : branches) {
    if (b.from < 0 || b.to < 0 || b.from >= vertexCount || b.to >= vertexCount) return std::nullopt;
    ++first[static_cast<std::size_t>(b.from) + 1];
    if (b.to != b.from) ++first[static_cast<std::size_t>(b.to) + 1];
  }
  for (std::size_t v = 0; v < nv; ++v) first[v + 1] += first[v];
  std::vector<int> incident(first[nv]);
  {
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < branches.size(); ++k) {
      const BranchEnds& b = branches[k];
      incident[next[static_cast<std::size_t>(b.from)]++] = static_cast<int>(k);
      if (b.to != b.from) incident[next[static_cast<std::size_t>(b.to)]++] = static_cast<int>(k);
    }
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
    const std::size_t sv = static_cast<std::size_t>(v);
    for (std::size_t i = first[sv]; i < first[sv + 1]; ++i) {
      const int k = incident[i];
      const BranchEnds& b = branches[static_cast<std::size_t>(k)];
      const int w = b.from == v ? b.to : b.from;
      if (depth[static_cast<std::size_t>(w)] >= 0) continue;
      depth[static_cast<std::size_t>(w)] = depth[sv] + 1;
      parentBranch[static_cast<std::size_t>(w)] = k;
      inTree[static_cast<std::size_t>(k)] = true;
      ++reached;
      queue.push_back(w);
    }
  }
  if (reached != nv) return std::nullopt;

  SparseLoops out;
  out.loops = branches.size() + 1 - nv;
  int column = 0;
  for (std::size_t chord = 0; chord < branches.size(); ++chord) {
    if (inTree[chord]) continue;
    out.entries.push_back({static_cast<int>(chord), column, 1});
    // The loop leaves the chord at its end 1 and returns to its end 0
    // through the tree: walk both ends up to their common ancestor. The two
    // paths share no branch, so each branch appears once in the loop.
    int a = branches[chord].to;    // the walk from here runs away from a
    int b = branches[chord].from;  // the walk from here runs towards b
    auto step = [&](int& v, bool leaving) {
      const int k = parentBranch[static_cast<std::size_t>(v)];
      const BranchEnds& e = branches[static_cast<std::size_t>(k)];
      const int parent = e.from == v ? e.to : e.from;
      // Leaving v towards its parent runs the branch from v; arriving at v
      // from its parent runs it towards v.
      const bool fromEnd0 = leaving ? (e.from == v) : (e.from == parent);
      out.entries.push_back({k, column, fromEnd0 ? 1 : -1});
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
  return out;
}

std::optional<std::vector<std::vector<int>>> FundamentalLoops(const std::vector<BranchEnds>& branches,
                                                               int vertexCount) {
  const auto sparse = FundamentalLoopEntries(branches, vertexCount);
  if (!sparse) return std::nullopt;
  std::vector<std::vector<int>> matrix(branches.size(), std::vector<int>(sparse->loops, 0));
  for (const LoopEntry& e : sparse->entries)
    matrix[static_cast<std::size_t>(e.branch)][static_cast<std::size_t>(e.loop)] = e.sign;
  return matrix;
}

}  // namespace numlib
