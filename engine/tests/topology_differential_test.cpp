// The indexed topology against the plain recursive reference, on many
// generated schematics including odd ones: repeated identities, links to
// missing records, one-sided links, one-ended and wide records, dependencies
// out of range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "engine/topology.h"
#include "engine/tests/topology_transcription.h"

namespace {

struct Result {
  std::optional<engine::TopologyOutcome> outcome;
  engine::FaultKind kind{};
  engine::FaultSite site{};
  int64_t faultRecord = 0;
  std::vector<RComposant> records;
  std::vector<TGest> gest;
};

template <class F>
Result RunOne(std::vector<RComposant> records, F&& run) {
  Result res;
  res.gest.assign(records.size(), TGest{});
  try {
    res.outcome = run(std::span<RComposant>(records), std::span<TGest>(res.gest));
  } catch (const engine::Fault& f) {
    res.kind = f.Kind();
    res.site = f.Site();
    res.faultRecord = f.Record();
  }
  res.records = std::move(records);
  return res;
}

struct Generator {
  std::mt19937 rng;
  explicit Generator(uint32_t seed) : rng(seed) {}
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }

  std::vector<RComposant> Make(int64_t& start) {
    const int n = Pick(1, 40);
    // A third of the schematics get the odd features: wide records, pin
    // numbers above 1, dependency offsets, records without code.
    const bool odd = Chance(33);
    const uint32_t codes[] = {0x1001, 0x1002, host::kGroundCode, 0};
    std::vector<RComposant> recs(n);
    int comp = 0;
    for (int i = 0; i < n; ++i) {
      RComposant& r = recs[i];
      r = RComposant{};
      if (i > 0 && !Chance(65)) ++comp;
      if (Chance(5)) comp = Pick(0, comp + 1);  // records of one component not contiguous
      r.AffiCompo = comp;
      r.RComposant = codes[odd && Chance(5) ? 3 : Pick(0, 2)];
      r.RNumCompo = static_cast<uint16_t>(Chance(70) ? 0 : Pick(1, 2));
      // Mostly distinct numbers, sometimes a repeated identity.
      r.RangCompo = static_cast<uint16_t>(Chance(10) ? Pick(1, 3) : i + 1);
      const int e = Pick(0, 99);
      r.RNbBorn = static_cast<uint16_t>(e < 80 ? 2 : e < 93 ? 1 : (e < 97 || !odd) ? 0 : Pick(3, 4));
      const int d = Pick(0, 99);
      r.LienCompo = d < (odd ? 85 : 98) ? 0 : (d < 90 || !odd) ? host::kUnresolvedLink : Pick(-n, n);
      r.Indice = 7;
    }
    for (int i = 0; i < n; ++i) {
      for (int e = 0; e < 2; ++e) {
        if (Chance(odd ? 15 : 1)) continue;  // open end
        TBorne& b = recs[i].RBorne[e];
        if (Chance(5)) {  // a link to a record that does not exist
          b.LienCode = 0x7777;
          b.LienRang = static_cast<uint16_t>(Pick(0, 3));
          b.LienBorn = static_cast<uint8_t>(Pick(0, 1));
          continue;
        }
        const int t = Pick(0, n - 1);
        b.LienCode = recs[t].RComposant;
        b.LienRang = recs[t].RangCompo;
        b.LienBorn = static_cast<uint8_t>(!odd || Chance(97) ? Pick(0, 1) : Pick(2, 70));
        // Most links are recorded on both sides.
        if (Chance(70) && b.LienBorn < 2) {
          TBorne& back = recs[t].RBorne[b.LienBorn];
          back.LienCode = recs[i].RComposant;
          back.LienRang = recs[i].RangCompo;
          back.LienBorn = static_cast<uint8_t>(e);
        }
      }
    }
    start = Chance(2) ? n : Pick(0, n - 1);
    return recs;
  }
};

bool SameGest(const TGest& a, const TGest& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TopologyDifferential, IndexedWalksMatchTheRecursiveReference) {
  int faults = 0, messages = 0, complete = 0;
  for (uint32_t seed = 1; seed <= 20000; ++seed) {
    Generator gen(seed);
    int64_t start = 0;
    const std::vector<RComposant> input = gen.Make(start);
    const Result want = RunOne(input, [&](std::span<RComposant> r, std::span<TGest> g) {
      return reference::Topology{r, g}.Run(start);
    });
    const Result got = RunOne(input, [&](std::span<RComposant> r, std::span<TGest> g) {
      return engine::RunTopology(r, g, start);
    });
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(want.outcome.has_value(), got.outcome.has_value());
    if (!want.outcome) {
      ++faults;
      ASSERT_EQ(want.kind, got.kind);
      ASSERT_EQ(want.site, got.site);
      ASSERT_EQ(want.faultRecord, got.faultRecord);
      continue;
    }
    ASSERT_EQ(want.outcome->message, got.outcome->message);
    if (want.outcome->message != 0) {
      ++messages;
    } else {
      ++complete;
      ASSERT_EQ(want.outcome->l, got.outcome->l);
      ASSERT_EQ(want.outcome->b, got.outcome->b);
    }
    // The marks and vertices are also the same when a circuit error stops the phase.
    for (std::size_t i = 0; i < input.size(); ++i) {
      ASSERT_TRUE(SameGest(want.gest[i], got.gest[i])) << "record " << i;
      ASSERT_EQ(want.records[i].Indice, got.records[i].Indice) << "record " << i;
    }
  }
  // The generator must reach every kind of ending, or the comparison says little.
  std::printf("faults %d messages %d complete %d\n", faults, messages, complete);
  EXPECT_GT(faults, 100);
  EXPECT_GT(messages, 100);
  EXPECT_GT(complete, 100);
}

}  // namespace
