// Whole runs of 16,000 display steps of the small reference circuits, ours
// (Newton mode, and linear mode for the linear ones) side by side with the
// reference simulator: counters ours_s, reference_s, ratio = ours / reference.
#include <benchmark/benchmark.h>

#include <chrono>

#include "numlib/tests/support/ngspice_runner.h"
#include "numlib/tests/support/reference_circuits.h"

namespace numlib::testing {
namespace {

constexpr int kRunSteps = 16000;

double OurRun(const Reference& r, bool linear) {
  const auto start = std::chrono::steady_clock::now();
  TestCircuit c;
  r.build(c);
  c.Build();
  for (int n = 0; n < kRunSteps; ++n) benchmark::DoNotOptimize(linear ? c.StepLinear(r.h) : c.StepNewton(r.h));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CircuitRunAgainstReference(benchmark::State& state, const Reference& r) {
  if (!NgspiceAvailable()) {
    state.SkipWithError("ngspice is not on the PATH");
    return;
  }
  double newton = 0, linear = 0, reference = 0;
  for (auto _ : state) {
    newton = OurRun(r, false);
    if (r.linear) linear = OurRun(r, true);
    if (!RunNgspice(r.netlist, r.vector, r.h, r.h * kRunSteps, &reference, Accuracy::kSameStep)) {
      state.SkipWithError("the reference simulator failed");
      return;
    }
  }
  state.counters["ours_s"] = newton;
  state.counters["reference_s"] = reference;
  state.counters["ratio"] = newton / reference;
  if (r.linear) state.counters["ratio_linear"] = linear / reference;
}

const bool kRegistered = [] {
  for (const Reference& r : ReferenceCircuits())
    benchmark::RegisterBenchmark((std::string("CircuitRun16000/") + r.name).c_str(), BM_CircuitRunAgainstReference, r)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace numlib::testing
