// The benchmark's ladder numbered by the engine and by the reference passes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assembly.h"
#include "engine/tests/assembly_transcription.h"
#include "engine/tests/ladder.h"
#include "engine/tests/topology_transcription.h"
#include "engine/topology.h"

namespace {

TEST(Ladder, EngineAndReferenceAgree) {
  const ladder::Schematic s = ladder::Make(1001);
  std::vector<RComposant> got = s.recs, want = s.recs;
  std::vector<TGest> gotGest(got.size()), wantGest(want.size());
  ASSERT_TRUE(engine::LinkPins(s.comps, got, s.AiRi).empty());
  ASSERT_TRUE(reference::LinkPins(s.comps, want, s.AiRi).empty());
  const engine::TopologyOutcome a = engine::RunTopology(got, gotGest, 0);
  const engine::TopologyOutcome b = reference::Topology{want, wantGest}.Run(0);
  ASSERT_EQ(b.message, 0);
  EXPECT_EQ(a.message, b.message);
  // 250 rungs: instrument, series and shunt resistors are branches on 251
  // vertices besides the ground; the stubs' vertices are removed again.
  EXPECT_EQ(b.b, 500);
  EXPECT_EQ(b.l, 251);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.l, b.l);
  EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(RComposant)), 0);
  EXPECT_EQ(std::memcmp(gotGest.data(), wantGest.data(), gotGest.size() * sizeof(TGest)), 0);
}

}  // namespace
