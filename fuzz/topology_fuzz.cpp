// The indexed topology passes against the plain recursive walks on
// schematics decoded from the input: the same marks, vertices, branch
// numbers, circuit message and first fault, whatever the records hold.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "engine/tests/topology_transcription.h"
#include "engine/topology.h"
#include "fuzz/fuzz_input.h"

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

// Records whose codes, numbers and links come from small sets, so that the
// decoded links mostly name records that exist and the walks go somewhere.
std::vector<RComposant> Decode(fuzz::Input& in, int64_t& start) {
  const int n = static_cast<int>(in.In(1, 64));
  const uint32_t codes[] = {0x1001, 0x1002, host::kGroundCode, 0};
  std::vector<RComposant> recs(n);
  for (int i = 0; i < n; ++i) {
    RComposant& r = recs[i];
    r = RComposant{};
    r.AffiCompo = static_cast<int32_t>(in.In(0, 15));
    r.RComposant = codes[in.In(0, 3)];
    r.RNumCompo = static_cast<uint16_t>(in.In(0, 2));
    r.RangCompo = static_cast<uint16_t>(in.In(0, n + 1));
    r.RNbBorn = static_cast<uint16_t>(in.In(0, 4));
    const int dep = static_cast<int>(in.In(0, 7));
    r.LienCompo = dep < 6 ? 0 : dep == 6 ? host::kUnresolvedLink : static_cast<int32_t>(in.In(-n, n));
    r.Indice = 7;
    for (int e = 0; e < 2; ++e) {
      TBorne& b = r.RBorne[e];
      if (in.In(0, 7) == 0) continue;  // open end
      const int t = static_cast<int>(in.In(0, n));  // n: a record that does not exist
      b.LienCode = t < n ? codes[in.In(0, 2)] : 0x7777;
      b.LienRang = static_cast<uint16_t>(in.In(0, n + 1));
      b.LienBorn = static_cast<uint8_t>(in.In(0, 15) == 0 ? in.In(2, 70) : in.In(0, 1));
    }
  }
  start = in.In(-1, n);
  return recs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  int64_t start = 0;
  const std::vector<RComposant> input = Decode(in, start);
  const Result want = RunOne(input, [&](std::span<RComposant> r, std::span<TGest> g) {
    return reference::Topology{r, g}.Run(start);
  });
  const Result got = RunOne(input, [&](std::span<RComposant> r, std::span<TGest> g) {
    return engine::RunTopology(r, g, start);
  });
  if (want.outcome.has_value() != got.outcome.has_value()) __builtin_trap();
  if (!want.outcome) {
    if (want.kind != got.kind || want.site != got.site || want.faultRecord != got.faultRecord)
      __builtin_trap();
    return 0;
  }
  if (want.outcome->message != got.outcome->message) __builtin_trap();
  if (want.outcome->message == 0 && (want.outcome->l != got.outcome->l || want.outcome->b != got.outcome->b))
    __builtin_trap();
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (std::memcmp(&want.gest[i], &got.gest[i], sizeof(TGest)) != 0) __builtin_trap();
    if (want.records[i].Indice != got.records[i].Indice) __builtin_trap();
  }
  return 0;
}
