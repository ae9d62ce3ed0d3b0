// The transient solution against exact answers, in both solver modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "numlib/src/numlib_api.h"
#include "numlib/src/step_integrator.h"
#include "numlib/src/transient_core.h"
#include "numlib/tests/support/test_circuit.h"

namespace numlib::testing {
namespace {

enum class Mode { kNewton, kLinear };

bool Step(TestCircuit& c, Mode m, double h) { return m == Mode::kNewton ? c.StepNewton(h) : c.StepLinear(h); }

// Largest deviation of branch k's current from `exact` over `steps` display
// steps of length h, relative to `peak`.
double WorstDeviation(TestCircuit& c, Mode m, int k, double h, int steps, double peak,
                      const std::function<double(double)>& exact) {
  double worst = 0.0;
  for (int n = 0; n < steps; ++n) {
    EXPECT_TRUE(Step(c, m, h)) << "step " << n;
    worst = std::max(worst, std::fabs(c.Current(k) - exact(c.Time())) / peak);
  }
  return worst;
}

// A step of V into R, L and C in series, built; the resistor's branch.
int SeriesRlc(TestCircuit& c, double R, double L, double C, double V) {
  c.AddVoltageSource(1, 0, Waveform::Dc(V));
  const int r = c.AddResistor(1, 2, R);
  c.AddInductor(2, 3, L);
  c.AddCapacitor(3, 0, C);
  c.Build();
  return r;
}

class TransientModes : public ::testing::TestWithParam<Mode> {};

// 1 V switched on at time 0 into 1 kΩ and 1 µF: i = 1 mA·exp(-t/τ).
TEST_P(TransientModes, RcChargeFollowsTheExponential) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
  const int r = c.AddResistor(1, 2, 1e3);
  c.AddCapacitor(2, 0, 1e-6);
  c.Build();
  const double tau = 1e-3, h = tau / 16;
  EXPECT_LT(WorstDeviation(c, GetParam(), r, h, 96, 1e-3, [&](double t) { return 1e-3 * std::exp(-t / tau); }),
            2e-3);
}

// A capacitor charged to 2 V discharging through 500 Ω: its branch current
// runs from end 0 through the capacitor, so it is negative.
TEST_P(TransientModes, CapacitorInitialVoltageDischarges) {
  TestCircuit c;
  const int r = c.AddResistor(1, 0, 500.0);
  const int cap = c.AddCapacitor(1, 0, 2e-6, 2.0);
  c.Build();
  const double tau = 1e-3, h = tau / 16;
  EXPECT_LT(WorstDeviation(c, GetParam(), r, h, 64, 4e-3, [&](double t) { return 4e-3 * std::exp(-t / tau); }),
            2e-3);
  EXPECT_NEAR(c.Current(cap), -c.Current(r), 1e-12);
}

// Capacitors in parallel have no consistent state at time 0: the run starts
// from their initial voltages and the first step shares out their charge,
// as a simulator's does. 1 µF at 3 V and 3 µF at 1 V start together at
// 1.5 V; charged alike they keep their voltage; both discharge through
// 1 kΩ with τ = 4 ms.
TEST_P(TransientModes, ParallelCapacitorsShareTheirCharge) {
  const struct {
    double ic1, ic2, v;
  } cases[] = {{3.0, 1.0, 1.5}, {2.0, 2.0, 2.0}};
  for (const auto& k : cases) {
    TestCircuit c;
    const int r = c.AddResistor(1, 0, 1e3);
    c.AddCapacitor(1, 0, 1e-6, k.ic1);
    c.AddCapacitor(1, 0, 3e-6, k.ic2);
    c.Build();
    const double tau = 4e-3, h = tau / 16, peak = k.v / 1e3;
    EXPECT_LT(WorstDeviation(c, GetParam(), r, h, 32, peak, [&](double t) { return peak * std::exp(-t / tau); }),
              2e-3)
        << k.ic1 << " V and " << k.ic2 << " V";
  }
}

// 1 V into 100 Ω and 10 mH: i = 10 mA·(1 - exp(-t/τ)).
TEST_P(TransientModes, RlStepRisesToItsFinalCurrent) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
  c.AddResistor(1, 2, 100.0);
  const int l = c.AddInductor(2, 0, 10e-3);
  c.Build();
  const double tau = 1e-4, h = tau / 16;
  EXPECT_LT(WorstDeviation(c, GetParam(), l, h, 96, 1e-2,
                           [&](double t) { return 1e-2 * (1.0 - std::exp(-t / tau)); }),
            2e-3);
}

// Series RLC, underdamped (ζ = 0.5): i = V/(ωd·L)·exp(-αt)·sin(ωd·t).
TEST_P(TransientModes, SeriesRlcRings) {
  TestCircuit c;
  const double R = 20.0, L = 1e-3, C = 10e-6, V = 1.0;
  const int r = SeriesRlc(c, R, L, C, V);
  const double alpha = R / (2 * L), wd = std::sqrt(1.0 / (L * C) - alpha * alpha);
  const double tau = 1.0 / alpha, h = tau / 16;
  auto exact = [&](double t) { return V / (wd * L) * std::exp(-alpha * t) * std::sin(wd * t); };
  const double peak = V / (wd * L) * std::exp(-alpha * std::atan(wd / alpha) / wd) * std::sin(std::atan(wd / alpha));
  EXPECT_LT(WorstDeviation(c, GetParam(), r, h, 128, peak, exact), 5e-3);
}

// A lightly damped ring (Q = 50) over 100 periods: its phase error adds up
// over the periods, and a host that asks for a tighter tolerance gets a
// closer result.
TEST_P(TransientModes, ATighterToleranceKeepsALongRingCloser) {
  auto worst = [](double vpci) {
    TestCircuit c;
    const double R = 0.2, L = 1e-3, C = 10e-6, V = 1.0;
    const int r = SeriesRlc(c, R, L, C, V);
    c.SetRelativeTolerance(vpci);
    const double alpha = R / (2 * L), wd = std::sqrt(1.0 / (L * C) - alpha * alpha);
    const double period = 2 * std::numbers::pi / wd, h = period / 16;
    auto exact = [&](double t) { return V / (wd * L) * std::exp(-alpha * t) * std::sin(wd * t); };
    return WorstDeviation(c, GetParam(), r, h, 1600, V / (wd * L), exact);
  };
  const double usual = worst(1e-4), tight = worst(1e-6);
  EXPECT_LT(tight, usual / 4) << usual << " " << tight;
  EXPECT_LT(tight, 1e-3);
}

// A current source of 1 mA into 1 kΩ ∥ 1 µF, and a source controlled by
// the resistor's current driving a second resistor.
TEST_P(TransientModes, CurrentSourceAndControlledSource) {
  TestCircuit c;
  c.AddCurrentSource(0, 1, Waveform::Dc(1e-3));
  const int r = c.AddResistor(1, 0, 1e3);
  c.AddCapacitor(1, 0, 1e-6);
  const int f = c.AddCccs(0, 2, 3.0, r);
  c.AddResistor(2, 0, 10.0);
  c.Build();
  const double tau = 1e-3, h = tau / 16;
  EXPECT_LT(WorstDeviation(c, GetParam(), r, h, 96, 1e-3,
                           [&](double t) { return 1e-3 * (1.0 - std::exp(-t / tau)); }),
            2e-3);
  EXPECT_NEAR(c.Current(f), 3.0 * c.Current(r), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(BothModes, TransientModes, ::testing::Values(Mode::kNewton, Mode::kLinear),
                         [](const auto& info) { return info.param == Mode::kNewton ? "Newton" : "Linear"; });

// Half-wave rectifier with a resistive load: at every sample the diode's
// current satisfies its own equation and the loop's, which only a converged
// Newton solution does.
TEST(TransientDiode, RectifierSamplesSolveTheDiodeEquation) {
  TestCircuit c;
  const DiodeModel d{1e-14, 1.0, 0.5, 0.0};
  c.AddVoltageSource(1, 0, Waveform::Sin(0.0, 5.0, 1e3));
  const int dio = c.AddDiode(1, 2, d);
  const int load = c.AddResistor(2, 0, 1e3);
  c.Build();
  double peak = 0.0;
  for (int n = 0; n < 200; ++n) {
    ASSERT_TRUE(c.StepNewton(1e-3 / 100)) << n;
    const double i = c.Current(dio);
    const double vd = c.Voltage(dio);
    EXPECT_NEAR(i, DiodeCurrent(d, vd - d.rs * i), 1e-6 + 2e-3 * std::fabs(i)) << n;
    EXPECT_NEAR(c.Voltage(dio) + c.Voltage(load), Waveform::Sin(0.0, 5.0, 1e3).At(c.Time()), 1e-6) << n;
    EXPECT_GT(i, -1e-9);
    peak = std::max(peak, i);
  }
  EXPECT_GT(peak, 4.0e-3);
  EXPECT_LT(peak, 4.5e-3);
}

// Half-wave rectifier with an RC load settles to a ripple just below the
// peak of the source less a diode drop.
TEST(TransientDiode, RectifierWithCapacitorSettles) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Sin(0.0, 10.0, 50.0));
  c.AddDiode(1, 2, DiodeModel{});
  const int load = c.AddResistor(2, 0, 10e3);
  c.AddCapacitor(2, 0, 100e-6);
  c.Build();
  double low = 1e9, high = -1e9;
  for (int n = 0; n < 20 * 200; ++n) {
    ASSERT_TRUE(c.StepNewton(0.02 / 200)) << n;
    if (n >= 18 * 200) {
      low = std::min(low, c.Voltage(load));
      high = std::max(high, c.Voltage(load));
    }
  }
  EXPECT_GT(high, 9.2);
  EXPECT_LT(high, 9.6);
  EXPECT_GT(low, high - 0.25);  // ripple ≈ I·T/C ≈ 0.94 mA · 20 ms / 100 µF
}

// Reverse breakdown is reported through the accept texts.
TEST(TransientDiode, BreakdownIsReported) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(-12.0));
  c.AddDiode(1, 2, DiodeModel{1e-14, 1.0, 0.0, 5.1});
  const int r = c.AddResistor(2, 0, 1e3);
  c.Build();
  ASSERT_TRUE(c.StepNewton(1e-5));
  EXPECT_NEAR(c.Current(r), -(12.0 - 5.1 - 0.75) / 1e3, 0.4e-3);
  EXPECT_NE(c.Reports().find(u"Diode in breakdown;"), std::u16string::npos);
}

// A display step solved again from the saved state gives the same values to
// the last bit, whatever the working arrays hold.
TEST(TransientState, RepeatedDisplayStepIsIdentical) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Sin(0.0, 5.0, 1e3));
  const int dio = c.AddDiode(1, 2, DiodeModel{});
  c.AddResistor(2, 0, 1e3);
  c.AddCapacitor(2, 0, 1e-6);
  c.Build();
  const double h = 1e-3 / 64;
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(c.StepNewton(h));
  ASSERT_TRUE(c.StepNewton(h));
  const double first = c.Current(dio), firstV = c.Voltage(dio);
  c.RewindDisplayStep(h);
  c.ScrambleWorkingArrays();
  ASSERT_TRUE(c.StepNewton(h));
  EXPECT_EQ(c.Current(dio), first);
  EXPECT_EQ(c.Voltage(dio), firstV);
}

// The engine's step may be any length: display steps solved in halves, as
// after a refinement, and whole give the same currents within the
// tolerances, in both modes.
TEST(TransientState, HalvedEngineStepsAgreeWithWholeSteps) {
  auto run = [](int parts, bool linear) {
    TestCircuit c;
    c.AddVoltageSource(1, 0, Waveform::Sin(0.0, 5.0, 1e3));
    const int dio = c.AddDiode(1, 2, DiodeModel{});
    c.AddResistor(2, 0, 1e3);
    c.AddCapacitor(2, 0, 1e-7);
    c.Build();
    double sum = 0.0;
    for (int n = 0; n < 50; ++n) {
      for (int p = 0; p < parts; ++p) EXPECT_TRUE(linear ? c.StepLinear(1e-3 / 50 / parts) : c.StepNewton(1e-3 / 50 / parts));
      sum += std::fabs(c.Current(dio));
    }
    return sum;
  };
  for (const bool linear : {false, true}) {
    const double whole = run(1, linear);
    EXPECT_NEAR(run(2, linear), whole, 2e-3 * whole) << (linear ? "linear" : "Newton");
    EXPECT_NEAR(run(4, linear), whole, 2e-3 * whole) << (linear ? "linear" : "Newton");
  }
}

// A linear circuit at a fixed display step factors once for each step
// length it meets: the damped start and the few levels the error control
// passes through, then no more while the steps stay; a new display step
// length brings at most one new factorisation per level.
TEST(TransientState, FactorisationIsReusedWhileTheMatrixStays) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
  c.AddResistor(1, 2, 1e3);
  c.AddCapacitor(2, 0, 1e-6);
  c.AddInductor(2, 3, 0.1);
  c.AddResistor(3, 0, 100.0);
  c.Build();
  for (int n = 0; n < 50; ++n) ASSERT_TRUE(c.StepNewton(1e-5));
  const RunCounts settled = CountsOfRun(c.Block());
  EXPECT_LE(settled.factorisations, 3 + kRestartLevel);  // time zero, damped start, one per level
  for (int n = 0; n < 200; ++n) ASSERT_TRUE(c.StepNewton(1e-5));
  for (int n = 0; n < 200; ++n) ASSERT_TRUE(c.StepLinear(1e-5));
  const RunCounts steady = CountsOfRun(c.Block());
  EXPECT_EQ(steady.factorisations, settled.factorisations);
  // Smooth: one internal step (two solutions) per display step.
  EXPECT_EQ(steady.steps - settled.steps, 400);
  EXPECT_EQ(steady.solutions - settled.solutions, 800);
  for (int n = 0; n < 100; ++n) ASSERT_TRUE(c.StepNewton(2e-5));
  EXPECT_LE(CountsOfRun(c.Block()).factorisations, steady.factorisations + 2);
}

// Switched on through the 10 mΩ shunt alone, a capacitor charges within
// nanoseconds: at display steps of 62.5 µs its current is 0 from the first
// step on, not an alternation of ±100 A; so also after an edge between two
// display steps later in the run.
TEST(TransientState, FastModesDieOutAfterSwitchingOn) {
  for (const bool linear : {false, true}) {
    TestCircuit c;
    c.AddVoltageSource(1, 0, Waveform::Pulse(1.0, 2.0, 100e-6, 1e-9, 1e-9, 1.0, 2.0));
    const int shunt = c.AddResistor(1, 2, 0.01);
    c.AddCapacitor(2, 0, 1e-6);
    c.Build();
    for (int n = 0; n < 20; ++n) {
      ASSERT_TRUE(linear ? c.StepLinear(62.5e-6) : c.StepNewton(62.5e-6));
      EXPECT_LT(std::fabs(c.Current(shunt)), 1e-6) << "step " << n << (linear ? " linear" : " Newton");
    }
    EXPECT_NEAR(c.Voltage(2), 2.0, 1e-9);
  }
}

// A pulse of 20 µs between two display steps of 62.5 µs charges the
// capacitor of an RC (100 µs) exactly as it should, corner to corner; the
// trace then shows the discharge. Devices that do not answer the corner
// operation (older component libraries) still run.
TEST(TransientCorners, APulseBetweenDisplayStepsLeavesItsCharge) {
  for (const bool corners : {true, false}) {
    for (const bool linear : {false, true}) {
      TestCircuit c;
      c.AnswerCorners(corners);
      c.AddVoltageSource(1, 0, Waveform::Pulse(0.0, 5.0, 100e-6, 1e-9, 1e-9, 20e-6, 1.0));
      const int r = c.AddResistor(1, 2, 1e3);
      c.AddCapacitor(2, 0, 100e-9);
      c.Build();
      c.SetRelativeTolerance(1e-4);
      for (int n = 0; n < 4; ++n) ASSERT_TRUE(linear ? c.StepLinear(62.5e-6) : c.StepNewton(62.5e-6));
      if (!corners) continue;
      // Charged for 20 µs (minus the 1 ns edges), then discharging for 5 µs.
      const double left = 5.0 * -std::expm1(-(20e-6 + 1e-9) / 100e-6) * std::exp(-(5e-6 - 1e-9) / 100e-6);
      ASSERT_DOUBLE_EQ(c.Time(), 250e-6);
      EXPECT_NEAR(c.Current(r), -left * std::exp(-125e-6 / 100e-6) / 1e3, 1e-4 * left / 1e3)
          << (linear ? "linear" : "Newton");
    }
  }
  TestCircuit::AnswerCorners(true);
}

// A source across a capacitor holding another voltage has no consistent
// state at time 0: the run reports it once and goes on from there.
TEST(TransientState, InconsistentInitialStateIsReportedOnce) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
  c.AddCapacitor(1, 0, 1e-6, 0.0);
  const int r = c.AddResistor(1, 0, 1e3);
  c.Build();
  for (int n = 0; n < 10; ++n) ASSERT_TRUE(c.StepNewton(1e-5)) << n;
  EXPECT_NEAR(c.Current(r), 1e-3, 1e-9);
  const std::u16string text = u"No consistent state found at time 0: the run starts from the initial conditions;";
  EXPECT_EQ(c.Reports(), text);
}

// A stop request ends the iterations of a whole step, which then fails.
TEST(TransientState, StopRequestEndsALinearStep) {
  TestCircuit c;
  c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
  c.AddResistor(1, 2, 1e3);
  c.AddCapacitor(2, 0, 1e-6);
  c.Build();
  ASSERT_TRUE(c.StepLinear(1e-4));
  c.SetStopFlag(true);
  EXPECT_FALSE(c.StepLinear(1e-4));
  EXPECT_EQ(c.Current(1), 0.0);
}

// A circuit without a unique solution fails its step: in the Newton mode
// with a report that names what the equations leave open, through the
// accept that follows; the linear mode has no report path, so the library
// keeps a note of the run's failed steps for the host instead.
TEST(TransientState, CircuitWithoutASolutionFailsNamingItsCause) {
  struct Case {
    const char* name;
    std::function<void(TestCircuit&)> build;
    std::u16string report;
  };
  const Case cases[] = {
      {"two voltage sources in parallel",
       [](TestCircuit& c) {
         c.AddResistor(1, 0, 1e3);
         c.AddVoltageSource(1, 0, Waveform::Dc(1.0));
         c.AddVoltageSource(1, 0, Waveform::Dc(2.0));
       },
       u"No solution at t = 0.0001 s: the circuit does not fix the current of B2 and B3 (a loop of voltage "
       u"sources);"},
      {"a vertex fed by a current source alone",
       [](TestCircuit& c) {
         c.AddCurrentSource(0, 1, Waveform::Dc(1e-3));
         c.AddVoltageSource(2, 0, Waveform::Dc(1.0));
         c.AddResistor(2, 0, 1e3);
       },
       u"No solution at t = 0.0001 s: the circuit does not fix the voltage of vertex 1 (at B1), fed by current "
       u"sources alone;"},
      {"more vertices fed by current sources than the report lists",
       [](TestCircuit& c) {
         for (int v = 1; v <= 7; ++v) c.AddCurrentSource(0, v, Waveform::Dc(1e-3));
         c.AddVoltageSource(8, 0, Waveform::Dc(1.0));
         c.AddResistor(8, 0, 1e3);
       },
       u"No solution at t = 0.0001 s: the circuit does not fix the voltage of vertex 1 (at B1), vertex 2 (at B2), "
       u"vertex 3 (at B3), vertex 4 (at B4), vertex 5 (at B5) and 2 more vertices, fed by current sources alone;"},
  };
  auto takeNotes = [] {
    char16_t text[5000];
    TakeRunNotesCall(text, 5000);
    return std::u16string(text);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    takeNotes();
    TestCircuit linear;
    k.build(linear);
    linear.Build();
    EXPECT_FALSE(linear.StepLinear(1e-4));
    EXPECT_FALSE(linear.StepLinear(1e-4));
    const std::u16string cause = k.report.substr(k.report.find(u"the circuit"));
    EXPECT_EQ(takeNotes(), u"Linear solution: 2 display steps had no solution and measured 0 A, the first at t = "
                           u"0.0001 s: " + cause);
    EXPECT_EQ(takeNotes(), u"");
    TestCircuit newton;
    k.build(newton);
    newton.Build();
    EXPECT_FALSE(newton.StepNewton(1e-4, 5, 4));
    EXPECT_NE(newton.Reports().find(k.report), std::u16string::npos) << std::string(newton.Reports().begin(), newton.Reports().end());
  }
}

// A full-wave bridge whose load floats: once all four diodes are off, the
// load's nodes are held by the diodes' leakage alone, and a step creeps on in
// internal steps near the finest level (thousands for one display step here,
// some 10^5 with the component libraries' diodes). Past a bound of internal
// steps the step fails, as a linear step without a solution does.
TEST(TransientState, AStepWithoutASolutionFailsWithinABoundedNumberOfInternalSteps) {
  TestCircuit c;
  const DiodeModel d{1e-14, 1.05, 0.1, 0.0};
  c.AddVoltageSource(1, 0, Waveform::Sin(0, 10, 1e3));
  c.AddResistor(1, 2, 10);
  c.AddDiode(2, 3, d);
  c.AddDiode(0, 3, d);
  c.AddDiode(4, 2, d);
  c.AddDiode(4, 0, d);
  c.AddVoltageSource(3, 5, Waveform::Dc(0));
  c.AddResistor(5, 4, 2.2e3);
  c.AddCapacitor(5, 4, 4.7e-6);
  c.Build();
  int failed = 0;
  int64_t mostTried = 0, before = 0;
  // The first such step comes at 0.605 ms.
  for (int n = 0; n < 620; ++n) {
    if (!c.StepLinear(1e-6)) ++failed;
    const RunCounts counts = CountsOfRun(c.Block());
    mostTried = std::max(mostTried, counts.steps + counts.rejections - before);
    before = counts.steps + counts.rejections;
  }
  EXPECT_GT(failed, 0);
  EXPECT_LE(mostTried, 1024);
}

// Resistors, capacitors, inductors and a controlled source whose devices
// describe their equation have it formed (or kept) by the library: the run
// is the same to the bit as one that asks every device at every iteration,
// and only the other devices (the source, the diode) are asked.
TEST(TransientFixedEquations, FormedEquationsMatchTheDevicesAnswers) {
  for (const bool linear : {false, true}) {
    std::vector<double> seen[2];
    int64_t loads[2] = {0, 0};
    for (const bool describe : {false, true}) {
      TestCircuit::DescribeFixedEquations(describe);
      TestCircuit c;
      c.AddVoltageSource(1, 0, Waveform::Sin(0.0, 5.0, 10e3));
      c.AddResistor(1, 2, 100.0);
      const int l = c.AddInductor(2, 3, 1e-3, 1e-3);
      const int cap = c.AddCapacitor(3, 0, 1e-7, 0.5);
      const int d = c.AddDiode(3, 4, DiodeModel{});
      c.AddResistor(4, 0, 1e3);
      c.AddCccs(4, 0, 0.25, l);
      c.Build();
      const int64_t before = TestCircuit::LoadAnswers();
      for (int n = 0; n < 50; ++n) {
        ASSERT_TRUE(linear ? c.StepLinear(5e-6) : c.StepNewton(5e-6)) << n;
        for (const double x : {c.Current(l), c.Voltage(cap), c.Current(d)}) seen[describe].push_back(x);
      }
      loads[describe] = TestCircuit::LoadAnswers() - before;
    }
    EXPECT_EQ(seen[0], seen[1]) << (linear ? "linear" : "Newton");
    EXPECT_LT(loads[1], loads[0] / 2) << (linear ? "linear" : "Newton");
  }
  TestCircuit::DescribeFixedEquations(true);
}

}  // namespace
}  // namespace numlib::testing
