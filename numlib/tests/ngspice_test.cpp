// The measured currents against the converged reference simulator on the
// same circuits, sampled at the display steps: linear circuits within 0.2 %
// of the peak current, diode circuits within 0.5 %, in both solver modes.
// Skipped when the reference simulator is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "numlib/tests/support/ngspice_runner.h"
#include "numlib/tests/support/reference_circuits.h"
#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {
namespace {

// The relative tolerance the workbench host hands over (its parameter 5).
constexpr double kHostTolerance = 1e-4;

// Largest deviation from the reference over the run, as a fraction of the
// reference's peak current.
double Deviation(const Reference& r, const Samples& ref, bool linearMode) {
  TestCircuit c;
  const int k = r.build(c);
  c.Build();
  c.SetRelativeTolerance(kHostTolerance);
  double peak = 0.0, worst = 0.0;
  for (const auto& [t, v] : ref) peak = std::max(peak, std::fabs(v));
  for (int n = 0; n < r.steps; ++n) {
    const bool ok = linearMode ? c.StepLinear(r.h) : c.StepNewton(r.h);
    EXPECT_TRUE(ok) << r.name << " step " << n;
    if (!ok) return 1.0;
    worst = std::max(worst, std::fabs(c.Current(k) - Interpolate(ref, c.Time())));
    if (std::getenv("NUMLIB_DUMP")) std::printf("%g %g %g\n", c.Time(), c.Current(k), Interpolate(ref, c.Time()));
  }
  return worst / peak;
}

class AgainstReference : public ::testing::TestWithParam<Reference> {};

TEST_P(AgainstReference, CurrentsAgree) {
  if (!NgspiceAvailable()) GTEST_SKIP() << "ngspice is not on the PATH";
  const Reference& r = GetParam();
  const auto ref = RunNgspice(r.netlist, r.vector, r.h, r.h * r.steps);
  ASSERT_TRUE(ref.has_value()) << "the reference simulator failed on " << r.name;
  const double newton = Deviation(r, *ref, false);
  RecordProperty("newton_deviation", std::to_string(newton));
  EXPECT_LE(newton, r.bound) << r.name << " Newton mode";
  std::printf("%-20s deviation from the reference: Newton %.4f %% of peak", r.name, 100 * newton);
  if (r.linear) {
    const double linear = Deviation(r, *ref, true);
    RecordProperty("linear_deviation", std::to_string(linear));
    EXPECT_LE(linear, r.bound) << r.name << " linear mode";
    std::printf(", linear %.4f %%", 100 * linear);
  }
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Circuits, AgainstReference, ::testing::ValuesIn(ReferenceCircuits()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace numlib::testing
