// Speed of the transient solution: display steps per second on RC ladders
// of 10, 100 and 1,000 sections in both solver modes, and whole runs of
// 16,000 display steps side by side with the reference simulator (counters
// ours_s, reference_s, ratio = ours / reference in the Newton mode and
// ratio_linear in the linear mode).
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "numlib/tests/support/ngspice_runner.h"
#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {
namespace {

constexpr double kR = 1e3, kC = 1e-6, kStep = kR * kC / 16;
constexpr int kRunSteps = 16000;

// A pulse source driving `sections` R-C sections; returns the source branch.
int BuildLadder(TestCircuit& c, int sections) {
  const int source = c.AddVoltageSource(1, 0, Waveform::Pulse(0, 1, 0, kStep, kStep, 0.25, 0.5));
  for (int s = 1; s <= sections; ++s) {
    c.AddResistor(s, s + 1, kR);
    c.AddCapacitor(s + 1, 0, kC);
  }
  c.Build();
  return source;
}

std::string LadderNetlist(int sections) {
  std::ostringstream n;
  n << "V1 1 0 PULSE(0 1 0 " << kStep << " " << kStep << " 0.25 0.5)\n";
  for (int s = 1; s <= sections; ++s)
    n << "R" << s << " " << s << " " << s + 1 << " 1k\nC" << s << " " << s + 1 << " 0 1u ic=0\n";
  return n.str();
}

template <bool kNewton>
void BM_LadderDisplayStep(benchmark::State& state) {
  TestCircuit c;
  BuildLadder(c, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const bool ok = kNewton ? c.StepNewton(kStep) : c.StepLinear(kStep);
    if (!ok) {
      state.SkipWithError("display step failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LadderDisplayStep<true>)->Name("LadderDisplayStep/Newton")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_LadderDisplayStep<false>)->Name("LadderDisplayStep/Linear")->Arg(10)->Arg(100)->Arg(1000);

void BM_LadderRunAgainstReference(benchmark::State& state) {
  if (!NgspiceAvailable()) {
    state.SkipWithError("ngspice is not on the PATH");
    return;
  }
  const int sections = static_cast<int>(state.range(0));
  double ours = 0.0, linear = 0.0, reference = 0.0;
  auto run = [sections](bool newton) {
    TestCircuit c;
    const auto start = std::chrono::steady_clock::now();
    BuildLadder(c, sections);
    for (int n = 0; n < kRunSteps; ++n) benchmark::DoNotOptimize(newton ? c.StepNewton(kStep) : c.StepLinear(kStep));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    ours = run(true);
    linear = run(false);
    const auto ref = RunNgspice(LadderNetlist(sections), "i(V1)", kStep, kStep * kRunSteps, &reference, Accuracy::kSameStep);
    if (!ref) {
      state.SkipWithError("the reference simulator failed");
      return;
    }
  }
  state.counters["ours_s"] = ours;
  state.counters["reference_s"] = reference;
  state.counters["ratio"] = reference > 0 ? ours / reference : 0.0;
  state.counters["ours_us_per_step"] = 1e6 * ours / kRunSteps;
  state.counters["ratio_linear"] = reference > 0 ? linear / reference : 0.0;
}
BENCHMARK(BM_LadderRunAgainstReference)
    ->Name("LadderRun16000/AgainstReference")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numlib::testing
