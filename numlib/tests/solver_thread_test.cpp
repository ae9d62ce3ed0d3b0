// Several runs at once, each on its own thread, most taking the library's
// mutex around their calls as the engine does and the others calling without
// it (the library then takes it itself): every run gets exactly the values
// it gets alone, also with more runs than the library keeps contexts.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "numlib/src/run_context.h"
#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {
namespace {

// The measured currents of a run; odd seeds solve a rectifier in the Newton
// mode, even ones an RLC circuit in the linear mode.
std::vector<double> MeasuredRun(int seed, bool locked) {
  TestCircuit c;
  c.UseMathLock(locked);
  int measured = 0;
  const bool rectifier = seed % 2 == 1;
  if (rectifier) {
    measured = c.AddVoltageSource(1, 0, Waveform::Sin(0, 3.0 + seed, 1e3));
    c.AddDiode(1, 2, DiodeModel{});
    c.AddResistor(2, 0, 1e3);
    c.AddCapacitor(2, 0, 1e-6);
  } else {
    measured = c.AddVoltageSource(1, 0, Waveform::Dc(1.0 + seed));
    c.AddResistor(1, 2, 20.0);
    c.AddInductor(2, 3, 1e-3);
    c.AddCapacitor(3, 0, 10e-6);
  }
  c.Build();
  std::vector<double> out;
  for (int n = 0; n < 300; ++n) {
    const bool ok = rectifier ? c.StepNewton(1e-3 / 64) : c.StepLinear(100e-6 / 16);
    if (!ok) break;
    out.push_back(c.Current(measured));
  }
  return out;
}

TEST(SolverThreads, ConcurrentRunsMatchSingleRuns) {
  const int runs = static_cast<int>(kMaxRunContexts) + 2;
  std::vector<std::vector<double>> alone(static_cast<std::size_t>(runs));
  for (int s = 0; s < runs; ++s) alone[static_cast<std::size_t>(s)] = MeasuredRun(s, false);

  std::vector<std::vector<double>> together(static_cast<std::size_t>(runs));
  std::vector<std::thread> threads;
  for (int s = 0; s < runs; ++s)
    threads.emplace_back([&together, s] { together[static_cast<std::size_t>(s)] = MeasuredRun(s, s % 3 != 0); });
  for (std::thread& t : threads) t.join();

  for (int s = 0; s < runs; ++s) {
    ASSERT_EQ(alone[static_cast<std::size_t>(s)].size(), 300u) << s;
    EXPECT_EQ(together[static_cast<std::size_t>(s)], alone[static_cast<std::size_t>(s)]) << "run " << s;
  }
}

}  // namespace
}  // namespace numlib::testing
