// Topology of a run: which records form the instrument's circuit, the vertex
// of each record end, the branch number of each record.
//
// The walks follow three relations between records: belonging to the same
// placed component, a resolved dependency, and a link between two ends,
// followed in both directions because the host may record a connection on
// one pin only. They use indexes (records by identity, by component, and by
// the end a link names) and explicit stacks, so a walk costs about linear
// time and no call depth, while visiting records in exactly the order of a
// depth-first walk that scans every record at every step: marks, vertex
// numbers, branch numbers and the first fault found are the same.
//
// All functions run on the worker (or in a test) and are pure apart from the
// arrays they are given. Index and overflow checks throw engine::Fault.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/group_index.h"
#include "engine/run_fault.h"
#include "host/records.h"

namespace engine {

// End-of-phase figures and the circuit error, if any.
struct TopologyOutcome {
  uint16_t message = 0;  // 0: circuit usable; else the message number (2, 4, 5)
  int32_t l = 0;         // highest vertex number (vertices 0 .. l)
  int32_t b = -1;        // highest branch number (branches 0 .. b); -1: none
};

// Ground record: the ground code with element number 0.
inline bool IsGround(const RComposant& r) {
  return r.RComposant == host::kGroundCode && r.RNumCompo == 0;
}

// Key of a record identity (code, number) and of a linked end (code, number, end).
inline uint64_t IdentityKey(uint32_t code, uint16_t rang) {
  return (static_cast<uint64_t>(code) << 16) | rang;
}
inline uint64_t EndKey(uint32_t code, uint16_t rang, uint8_t end) {
  return (static_cast<uint64_t>(code) << 24) | (static_cast<uint64_t>(rang) << 8) | end;
}

// The indexes the walks use in place of scans over all records.
struct TopologyIndex {
  GroupIndex byIdentity;   // IdentityKey -> records
  GroupIndex byComponent;  // AffiCompo -> records
  GroupIndex byLinkedEnd;  // EndKey named by an end -> (record << 1 | end) of the naming ends
  // First record with more than two ends (a walk that scans all ends meets
  // an end index above 1 there), or -1.
  int64_t firstWideRecord = -1;

  explicit TopologyIndex(std::span<const RComposant> records);
};

// Step 1: ZeroPot true, Circuit 0, Sommet 9999 for each end in use.
void InitBookkeeping(std::span<const RComposant> records, std::span<TGest> gest);

// Step 2: marks record `start` and every record connected to it (Circuit 1).
void MarqCircuit(const TopologyIndex& index, std::span<const RComposant> records,
                 std::span<TGest> gest, int64_t start);

// Vertex numbering (steps 3 and 4). Keeps which ends a walk has numbered:
// the value 9999 marks an end not yet numbered, but a large circuit can also
// have a genuine vertex 9999, which must not be numbered again.
class VertexNumbering {
 public:
  VertexNumbering(const TopologyIndex& index, std::span<const RComposant> records,
                  std::span<TGest> gest);

  // Gives vertex v to end p of record a and to every end linked to it, directly
  // or through other ends, that has no vertex yet.
  void NumSommet(int64_t a, int64_t p, int64_t v);

  // Step 3: message 2 for the first circuit record with an unresolved
  // dependency, else numbers every ground's end 0 as vertex 0; message 4 when
  // the circuit has no ground; 0 otherwise.
  uint16_t CheckAndNumberGrounds();

  // Step 4: numbers the other ends 1, 2, 3 ... in the order first met; returns l.
  int32_t NumberVertices();

 private:
  bool Unnumbered(int64_t k, int64_t q) const;

  const TopologyIndex& index_;
  std::span<const RComposant> records_;
  std::span<TGest> gest_;
  std::vector<uint8_t> numbered_;  // per record, bit e: end e numbered by a walk
  std::vector<int32_t> skip_;      // per byLinkedEnd group: leading entries already numbered
};

// Step 5: ZeroPot and Indice of every record; message 5 for an unlinked end in
// the circuit, else 0. `b` receives the highest branch number.
uint16_t NumberBranches(std::span<RComposant> records, std::span<TGest> gest, int32_t& b);

// Step 6: removes the vertices of shorted circuit records that no branch
// touches, renumbering the vertices above them; lowers `l` for each.
void RemoveIdleVertices(std::span<const RComposant> records, std::span<TGest> gest, int32_t& l);

// The whole phase on records 0 .. n-1 and their bookkeeping (same size), from
// the instrument's record `start`.
TopologyOutcome RunTopology(std::span<RComposant> records, std::span<TGest> gest, int64_t start);

}  // namespace engine
