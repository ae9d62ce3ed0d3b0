// Topology cases on small hand-written schematics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/record_builder.h"
#include "engine/topology.h"

namespace {

using namespace testing_records;

struct Topo {
  std::vector<RComposant> recs;
  std::vector<TGest> gest;
  engine::TopologyOutcome out;
  void Run(int64_t start = 0) {
    gest.assign(recs.size(), TGest{});
    out = engine::RunTopology(recs, gest, start);
  }
  std::pair<int, int> V(std::size_t i) const { return {gest[i].Sommet[0], gest[i].Sommet[1]}; }
};

// Instrument (0) and resistor (1) in parallel-free loop: instrument end 0 on
// the resistor's end 0, both ends 1 on the ground (2).
Topo Loop() {
  Topo t;
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 1), Ground(3, 2)};
  Join(t.recs, 0, 0, 1, 0);
  Link(t.recs, 0, 1, 2, 0);
  Join(t.recs, 1, 1, 2, 0);
  return t;
}

TEST(Topology, NumbersVerticesAndBranchesOfASimpleLoop) {
  Topo t = Loop();
  t.Run();
  EXPECT_EQ(t.out.message, 0);
  EXPECT_EQ(t.out.l, 1);
  EXPECT_EQ(t.out.b, 1);
  EXPECT_EQ(t.V(0), std::make_pair(1, 0));
  EXPECT_EQ(t.V(1), std::make_pair(1, 0));
  EXPECT_EQ(t.recs[0].Indice, 0);
  EXPECT_EQ(t.recs[1].Indice, 1);
  EXPECT_EQ(t.recs[2].Indice, -1);  // a ground with one end is no branch
  EXPECT_TRUE(t.gest[2].ZeroPot);
}

TEST(Topology, ASeparateCircuitIsIgnoredEvenWithOpenPinsOrNoGround) {
  Topo t = Loop();
  // A second circuit: a resistor with one open end, no ground.
  t.recs.push_back(Rec(kR, 4, 3));
  t.recs.push_back(Rec(kR, 5, 4));
  Join(t.recs, 3, 0, 4, 0);
  t.Run();
  EXPECT_EQ(t.out.message, 0);
  for (std::size_t i : {3u, 4u}) {
    EXPECT_EQ(t.gest[i].Circuit, 0);
    EXPECT_TRUE(t.gest[i].ZeroPot);
    EXPECT_EQ(t.recs[i].Indice, -1);
  }
}

TEST(Topology, GroundOfAnotherCircuitDoesNotCount) {
  Topo t;
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 1), Ground(3, 2)};
  Join(t.recs, 0, 0, 1, 0);
  Join(t.recs, 0, 1, 1, 1);
  t.Run();
  EXPECT_EQ(t.out.message, 4);
}

TEST(Topology, UnresolvedDependencyIsFoundBeforeTheMissingGround) {
  Topo t;
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 1), Rec(kR, 3, 2)};
  Join(t.recs, 0, 0, 1, 0);
  Join(t.recs, 0, 1, 1, 1);
  t.recs[1].LienCompo = host::kUnresolvedLink;
  t.recs[2].LienCompo = host::kUnresolvedLink;  // outside the circuit: never tested
  t.Run();
  EXPECT_EQ(t.out.message, 2);
}

TEST(Topology, EveryEndLinkedToAnyOfSeveralGroundsIsVertexZero) {
  Topo t;
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 1), Ground(3, 2), Ground(4, 3), Ground(5, 4)};
  Join(t.recs, 0, 0, 2, 0);
  Join(t.recs, 0, 1, 1, 0);
  Join(t.recs, 1, 1, 3, 0);
  Link(t.recs, 4, 0, 1, 1);
  t.Run();
  EXPECT_EQ(t.out.message, 0);
  EXPECT_EQ(t.V(0), std::make_pair(0, 1));
  EXPECT_EQ(t.V(1), std::make_pair(1, 0));
  for (std::size_t g : {2u, 3u, 4u}) EXPECT_EQ(t.gest[g].Sommet[0], 0);
}

TEST(Topology, ShortedRecordOnAnIdleVertexLosesItAndHigherVerticesMoveDown) {
  Topo t;
  // Instrument 0 (v1 - 0), shorted record 1 alone on v2 (own component of the
  // instrument, so in the circuit), resistor 2 between v1 and v3, resistor 3
  // between v3 and ground.
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 0), Rec(kR, 3, 1), Rec(kR, 4, 2), Ground(5, 3)};
  Join(t.recs, 0, 0, 2, 0);
  Link(t.recs, 0, 1, 4, 0);
  Join(t.recs, 1, 0, 1, 1);
  Join(t.recs, 2, 1, 3, 0);
  Join(t.recs, 3, 1, 4, 0);
  t.Run();
  ASSERT_EQ(t.out.message, 0);
  EXPECT_EQ(t.out.l, 2);
  EXPECT_EQ(t.V(1), std::make_pair(0, 0));
  EXPECT_EQ(t.recs[1].Indice, -1);
  EXPECT_EQ(t.V(2), std::make_pair(1, 2));  // was (1, 3)
  EXPECT_EQ(t.V(3), std::make_pair(2, 0));
}

TEST(Topology, ShortedRecordOnABranchVertexKeepsIt) {
  Topo t = Loop();
  t.recs.push_back(Rec(kR, 6, 3));
  Link(t.recs, 3, 0, 1, 0);
  Link(t.recs, 3, 1, 1, 0);
  t.Run();
  ASSERT_EQ(t.out.message, 0);
  EXPECT_EQ(t.V(3), std::make_pair(1, 1));
  EXPECT_EQ(t.recs[3].Indice, -1);
  EXPECT_EQ(t.out.l, 1);
}

TEST(Topology, RecordsOfOneComponentWithoutLinksGetTheirOwnVertices) {
  Topo t = Loop();
  // The resistor's component gets a second record whose ends link to nothing
  // but each other: in the circuit, on a vertex of its own, then removed.
  t.recs.push_back(Rec(kR, 6, 1));
  Join(t.recs, 3, 0, 3, 1);
  t.Run();
  ASSERT_EQ(t.out.message, 0);
  EXPECT_EQ(t.gest[3].Circuit, 1);
  EXPECT_EQ(t.V(3), std::make_pair(0, 0));
  EXPECT_EQ(t.out.l, 1);
}

TEST(Topology, ARecordWithOneEndOffGroundIsABranchToGround) {
  Topo t = Loop();
  t.recs.push_back(Rec(kR, 6, 3, 1));
  Link(t.recs, 3, 0, 0, 0);
  t.Run();
  ASSERT_EQ(t.out.message, 0);
  EXPECT_EQ(t.V(3), std::make_pair(1, 0));
  EXPECT_EQ(t.recs[3].Indice, 2);
}

TEST(Topology, AllShortedLeavesNoBranch) {
  Topo t;
  t.recs = {Rec(kG, 1, 0, 2, 2), Rec(kR, 2, 1), Ground(3, 2)};
  for (std::size_t r : {0u, 1u})
    for (int e : {0, 1}) Link(t.recs, r, e, 2, 0);
  t.Run();
  EXPECT_EQ(t.out.message, 0);
  EXPECT_EQ(t.out.b, -1);
  EXPECT_EQ(t.out.l, 0);
}

TEST(Topology, InstrumentWithAnOpenPinIsATopError) {
  Topo t = Loop();
  t.recs[0].RBorne[1] = TBorne{};
  t.Run();
  EXPECT_EQ(t.out.message, 5);
}

TEST(Topology, ShortedInstrumentIsNoBranchAndNoError) {
  Topo t = Loop();
  Link(t.recs, 0, 0, 2, 0);
  t.Run();
  EXPECT_EQ(t.out.message, 0);
  EXPECT_EQ(t.recs[0].Indice, -1);
}

// A series chain from the instrument through n resistors to the ground.
Topo Chain(int n) {
  Topo t;
  t.recs.push_back(Rec(kG, 1, 0, 2, 2));
  for (int i = 1; i <= n; ++i) t.recs.push_back(Rec(kR, static_cast<uint16_t>(i + 1), i));
  t.recs.push_back(Ground(static_cast<uint16_t>(n + 2), n + 1));
  const std::size_t g = t.recs.size() - 1;
  Link(t.recs, 0, 0, g, 0);
  Join(t.recs, 0, 1, 1, 0);
  for (int i = 1; i < n; ++i) Join(t.recs, i, 1, i + 1, 0);
  Join(t.recs, n, 1, g, 0);
  return t;
}

// Deep walks need no call stack, and a vertex numbered 9999 (the value that
// marks an end not yet numbered) is numbered once like any other.
TEST(Topology, LongChainsAreNumberedPastVertex9999) {
  Topo t = Chain(12000);
  t.Run();
  ASSERT_EQ(t.out.message, 0);
  EXPECT_EQ(t.out.l, 12000);
  EXPECT_EQ(t.out.b, 12000);
  for (int i : {1, 9998, 9999, 10000, 11999}) EXPECT_EQ(t.V(i), std::make_pair(i, i + 1)) << i;
  EXPECT_EQ(t.V(12000), std::make_pair(12000, 0));
}

// Indice is a 16-bit signed number: 32768 branches fit, one more ends the
// run with the limit named.
TEST(Topology, BranchNumbersStopAtTheirLimitWithAClearText) {
  Topo fits = Chain(32767);
  fits.Run();
  EXPECT_EQ(fits.out.b, 32767);
  Topo over = Chain(32768);
  try {
    over.Run();
    FAIL() << "no fault";
  } catch (const engine::Fault& f) {
    EXPECT_EQ(f.Site(), engine::FaultSite::BranchNumber);
    EXPECT_EQ(std::u16string(engine::FaultText(f)), u"Too many branches (at most 32768)");
  }
}

TEST(Topology, FaultsOfTheWalks) {
  {
    Topo t = Loop();
    t.recs[1].RNbBorn = 3;  // a wide record is met by the first backward scan
    EXPECT_THROW(t.Run(), engine::Fault);
  }
  {
    Topo t = Loop();
    t.recs[0].LienCompo = 7;  // dependency beyond the last record
    EXPECT_THROW(t.Run(), engine::Fault);
  }
  {
    Topo t = Loop();
    EXPECT_THROW(t.Run(5), engine::Fault);  // no such instrument record
  }
}

}  // namespace
