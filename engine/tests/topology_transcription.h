// Reference topology for tests and benchmarks: the two recursive walks and
// the numbering steps written as plainly as possible, scanning every record
// at every step. The engine's indexed version must give the same marks,
// vertices, branch numbers and first fault on any input.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "engine/run_fault.h"
#include "engine/topology.h"
#include "host/records.h"

namespace reference {

using engine::FaultSite;
using engine::ThrowOverflow;
using engine::ThrowRange;

// Run works in place on the caller's two arrays, which must have the same length because every
// index is checked against pr alone. The helpers check at the moment of access, so the order of
// the scans decides which fault comes first.
struct Topology {
  std::span<RComposant> pr;
  std::span<TGest> gest;
  int64_t J() const { return static_cast<int64_t>(pr.size()) - 1; }

  RComposant& R(int64_t i) {
    if (i < 0 || i > J()) ThrowRange(FaultSite::RecordIndex, i);
    return pr[i];
  }
  TGest& G(int64_t i) {
    if (i < 0 || i > J()) ThrowRange(FaultSite::RecordIndex, i);
    return gest[i];
  }
  // Reading end m of record l: only ends 0 and 1 exist.
  TBorne& End(int64_t l, int64_t m) {
    // The end index is tested before the record index, and the fault carries the record number,
    // not the end.
    if (m > 1) ThrowRange(FaultSite::EndIndex, l);
    return R(l).RBorne[m];
  }
  bool Ground(int64_t i) { return R(i).RComposant == host::kGroundCode && R(i).RNumCompo == 0; }
  bool LinkedTo(int64_t l, int64_t m, int64_t a, int64_t p) {
    TBorne& e = End(l, m);
    return e.LienCode == R(a).RComposant && e.LienRang == R(a).RangCompo && e.LienBorn == p;
  }

  // The mark is set before any recursion, so loops of links or dependencies end. Callers ignore
  // the result, which is always false.
  bool MarqCircuit(int64_t a) {
    G(a).Circuit = 1;
    for (int64_t k = 0; k <= J(); ++k)
      if (R(k).AffiCompo == R(a).AffiCompo && G(k).Circuit != 1) MarqCircuit(k);
    // LienCompo is an offset from the record itself: -3 on record 4 leads to record 1. A bad
    // target is reported against a, not against the target.
    if (R(a).LienCompo != 0 && R(a).LienCompo != host::kUnresolvedLink) {
      int64_t t = a + R(a).LienCompo;
      if (t > std::numeric_limits<int32_t>::max()) ThrowOverflow(FaultSite::Dependency, a);
      if (t < 0 || t > J()) ThrowRange(FaultSite::RecordIndex, a);
      if (G(t).Circuit != 1) MarqCircuit(t);
    }
    for (int64_t p = 0; p < R(a).RNbBorn; ++p) {
      if (p > 1) ThrowRange(FaultSite::EndIndex, a);
      TBorne& e = End(a, p);
      if (e.LienCode != 0) {
        for (int64_t k = 0; k <= J(); ++k) {
          if (R(k).RComposant == e.LienCode && R(k).RangCompo == e.LienRang) {
            // With a repeated identity, an already marked match ends the scan, while an unmarked
            // one is walked and the scan goes on to later duplicates.
            if (G(k).Circuit == 1) break;
            MarqCircuit(k);
          }
        }
      }
      // Finds links recorded only on the far side. It reads the ends of every record, so one with
      // three ends faults here even if it is outside the circuit.
      for (int64_t l = 0; l <= J(); ++l)
        for (int64_t m = 0; m < R(l).RNbBorn; ++m)
          if (LinkedTo(l, m, a, p) && G(l).Circuit != 1) MarqCircuit(l);
    }
    return false;
  }

  void NumSommet(int64_t a, int64_t p, int64_t v) {
    if (v > 65535) ThrowOverflow(FaultSite::VertexNumber, a);
    if (p > 60 || p < 0) ThrowRange(FaultSite::PinIndex, a);
    G(a).Sommet[p] = static_cast<uint16_t>(v);
    TBorne& e = End(a, p);
    if (e.LienCode != 0) {
      for (int64_t k = 0; k <= J(); ++k) {
        if (R(k).RComposant == e.LienCode && R(k).RangCompo == e.LienRang) {
          int64_t q = e.LienBorn;
          if (q > 60) ThrowRange(FaultSite::PinIndex, a);
          // Unlike the marking walk, only the first record with this identity is followed. An end
          // that record does not use holds 0, not 9999, and is left alone.
          if (G(k).Sommet[q] == 9999) NumSommet(k, q, v);
          break;
        }
      }
    }
    for (int64_t l = 0; l <= J(); ++l)
      for (int64_t m = 0; m < R(l).RNbBorn; ++m)
        if (LinkedTo(l, m, a, p) && G(l).Sommet[m] == 9999) NumSommet(l, m, v);
  }

  engine::TopologyOutcome Run(int64_t start) {
    engine::TopologyOutcome out;
    // Step 1.
    for (int64_t i = 0; i <= J(); ++i) {
      G(i) = TGest{};
      G(i).ZeroPot = 1;
      if (R(i).RNbBorn > 61) ThrowRange(FaultSite::PinIndex, i);
      // Unused slots stay 0, so a one-ended record on vertex 1 later reads as (1, 0), a branch to
      // ground, while a one-ended ground reads (0, 0) and is none.
      for (int64_t p = 0; p < R(i).RNbBorn; ++p) G(i).Sommet[p] = 9999;
    }
    // Step 2.
    if (start < 0 || start > J()) ThrowRange(FaultSite::RecordIndex, start);
    MarqCircuit(start);
    // Step 3.
    int grounds = 0;
    for (int64_t i = 0; i <= J(); ++i) {
      if (G(i).Circuit != 1) continue;
      // Checked in record order together with the grounds, so grounds before this record are
      // already numbered when message 2 returns.
      if (R(i).LienCompo == host::kUnresolvedLink) { out.message = 2; return out; }
      if (Ground(i)) { NumSommet(i, 0, 0); ++grounds; }
    }
    if (grounds == 0) { out.message = 4; return out; }
    // Step 4.
    int64_t l = 0;
    for (int64_t i = 0; i <= J(); ++i) {
      if (G(i).Circuit != 1) continue;
      for (int64_t p = 0; p < R(i).RNbBorn; ++p)
        if (G(i).Sommet[p] == 9999) { ++l; NumSommet(i, p, l); }
    }
    out.l = static_cast<int32_t>(l);
    // Step 5.
    int64_t b = -1;
    for (int64_t i = 0; i <= J(); ++i) {
      G(i).ZeroPot = 1;
      R(i).Indice = -1;
      if (G(i).Circuit != 1) continue;
      // Tests the end's own link only: an end that other records name but that names none still
      // gives message 5. Grounds are exempt.
      if (!Ground(i))
        for (int64_t p = 0; p < R(i).RNbBorn; ++p)
          if (End(i, p).LienCode == 0) { out.message = 5; return out; }
      if (G(i).Sommet[0] != G(i).Sommet[1]) {
        G(i).ZeroPot = 0;
        if (b >= 32767) ThrowOverflow(FaultSite::BranchNumber, i);
        ++b;
        R(i).Indice = static_cast<int16_t>(b);
      }
    }
    out.b = static_cast<int32_t>(b);
    // Step 6.
    for (int64_t i = 0; i <= J(); ++i) {
      // Candidates are shorted circuit records off vertex 0; the count below looks for branch ends
      // on the same vertex.
      if (G(i).Circuit != 1 || !G(i).ZeroPot || G(i).Sommet[0] == 0) continue;
      const uint16_t v = G(i).Sommet[0];
      int count = 0;
      for (int64_t k = 0; k <= J(); ++k) {
        if (k == i || G(k).ZeroPot) continue;
        if (G(k).Sommet[0] == v) ++count;
        if (G(k).Sommet[1] == v) ++count;
      }
      if (count != 0) continue;
      --out.l;
      G(i).Sommet[0] = 0;
      G(i).Sommet[1] = 0;
      // Closes the gap at once, so later records are tested with the new numbers: removing vertex
      // 2 turns (1, 3) into (1, 2). Marks of 9999 left outside the circuit drop too when v is
      // lower.
      for (int64_t k = 0; k <= J(); ++k)
        for (int64_t p = 0; p < R(k).RNbBorn; ++p) {
          uint16_t& s = G(k).Sommet[p];
          if (s > v) --s;
          else if (s == v) s = 0;
        }
    }
    return out;
  }
};

}  // namespace reference
