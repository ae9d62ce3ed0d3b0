// Assembly (pin links) and topology of ladder schematics: the indexed engine
// against the plain scanning reference.
#include <benchmark/benchmark.h>

#include <span>
#include <stdexcept>

#include "engine/assembly.h"
#include "engine/tests/assembly_transcription.h"
#include "engine/tests/ladder.h"
#include "engine/tests/topology_transcription.h"
#include "engine/topology.h"

namespace {

// Times run on one ladder; the gest table is allocated once and carried through the iterations,
// while the records are renewed for each.
template <class Run>
void Ladder(benchmark::State& state, Run run) {
  const ladder::Schematic base = ladder::Make(static_cast<int>(state.range(0)));
  std::vector<RComposant> recs;
  std::vector<TGest> gest(base.recs.size());
  engine::TopologyOutcome out;
  for (auto _ : state) {
    state.PauseTiming();
    // The passes write links and branch numbers into the records, so each iteration restarts from
    // base, with the copying kept off the clock.
    recs = base.recs;
    state.ResumeTiming();
    out = run(base, recs, gest);
    benchmark::DoNotOptimize(out);
  }
  if (out.message != 0 || out.b < 0) throw std::runtime_error("ladder did not number");
  state.counters["records"] = static_cast<double>(base.recs.size());
  // b is the highest branch number, counted from 0, so b = 4 means 5 branches.
  state.counters["branches"] = out.b + 1;
  state.counters["vertices"] = out.l + 1;
}

void Indexed(benchmark::State& state) {
  Ladder(state, [](const ladder::Schematic& s, std::vector<RComposant>& recs, std::vector<TGest>& gest) {
    engine::ResolveDependencies(s.comps, recs, s.AiRi);
    if (!engine::LinkPins(s.comps, recs, s.AiRi).empty()) throw std::runtime_error("link");
    return engine::RunTopology(recs, gest, 0);
  });
}

// The timed part holds pin links and topology only; Indexed also times the dependency pass.
void Transcription(benchmark::State& state) {
  Ladder(state, [](const ladder::Schematic& s, std::vector<RComposant>& recs, std::vector<TGest>& gest) {
    if (!reference::LinkPins(s.comps, recs, s.AiRi).empty()) throw std::runtime_error("link");
    return reference::Topology{recs, gest}.Run(0);
  });
}

}  // namespace

// Sizes 1000 and 10000 run in both benchmarks, so those rows compare directly.
BENCHMARK(Indexed)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(Transcription)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
