// The work of the transient solution per display step on the RC ladders and
// the reference circuits, in both solver modes: linear solutions,
// factorisations and internal steps per display step (counters solutions,
// factorisations, steps) and the wall time of a display step (us_per_step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "numlib/src/numlib_api.h"
#include "numlib/tests/support/reference_circuits.h"
#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {
namespace {

constexpr double kR = 1e3, kC = 1e-6, kStep = kR * kC / 16;

int Ladder(TestCircuit& c, int sections) {
  const int source = c.AddVoltageSource(1, 0, Waveform::Pulse(0, 1, 0, kStep, kStep, 0.25, 0.5));
  for (int s = 1; s <= sections; ++s) {
    c.AddResistor(s, s + 1, kR);
    c.AddCapacitor(s + 1, 0, kC);
  }
  return source;
}

void BM_Work(benchmark::State& state, std::function<int(TestCircuit&)> build, double h, int steps, bool linear) {
  RunCounts counts;
  double seconds = 0.0;
  for (auto _ : state) {
    TestCircuit c;
    build(c);
    c.Build();
    c.SetRelativeTolerance(1e-4);  // as the workbench host hands it over
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < steps; ++n) {
      if (!(linear ? c.StepLinear(h) : c.StepNewton(h))) {
        state.SkipWithError("display step failed");
        return;
      }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    counts = CountsOfRun(c.Block());
  }
  state.counters["solutions"] = static_cast<double>(counts.solutions) / steps;
  state.counters["factorisations"] = static_cast<double>(counts.factorisations) / steps;
  state.counters["steps"] = static_cast<double>(counts.steps) / steps;
  state.counters["us_per_step"] = 1e6 * seconds / steps;
}

const bool kRegistered = [] {
  for (const bool linear : {false, true}) {
    const std::string mode = linear ? "/Linear" : "/Newton";
    for (const int sections : {10, 100, 1000})
      benchmark::RegisterBenchmark(("SolverWork/Ladder" + std::to_string(sections) + mode).c_str(), BM_Work,
                                   [sections](TestCircuit& c) { return Ladder(c, sections); }, kStep,
                                   sections == 1000 ? 2000 : 16000, linear)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    for (const Reference& r : ReferenceCircuits())
      benchmark::RegisterBenchmark(("SolverWork/" + std::string(r.name) + mode).c_str(), BM_Work, r.build, r.h, 4000,
                                   linear)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace numlib::testing
