/*
 * Runs the phase in a fixed order on the caller's arrays: numbering needs the circuit marks,
 * branches compare vertices, and idle-vertex removal reads the ZeroPot flags set with the
 * branches.
 */
#include "engine/topology.h"

namespace engine {

TopologyOutcome RunTopology(std::span<RComposant> records, std::span<TGest> gest, int64_t start) {
  TopologyOutcome out;
  InitBookkeeping(records, gest);
  const TopologyIndex index(records);
  MarqCircuit(index, records, gest, start);
  VertexNumbering numbering(index, records, gest);
  out.message = numbering.CheckAndNumberGrounds();
  if (out.message != 0) return out;
  out.l = numbering.NumberVertices();
  out.message = NumberBranches(records, gest, out.b);
  if (out.message != 0) return out;
  RemoveIdleVertices(records, gest, out.l);
  return out;
}

}  // namespace engine
