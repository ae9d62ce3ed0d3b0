// CalCompo of each library, called the way the numerical library calls it:
// the branch equation for given integration coefficients and operating
// points.
#include <gtest/gtest.h>

#include <cmath>

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/semis/diode_model.h"
#include "components/tests/module_host.h"

namespace lscomp {
namespace {

using testing::ModuleHost;
using testing::OwnedArray;

constexpr double kH = 1e-6;
// Trapezoidal coefficients: y'(t+h) = 2/h·y(t+h) − 2/h·y(t) − y'(t).
constexpr double kC0 = 2.0 / kH, kC1 = -2.0 / kH, kC2 = -1.0;

// Branch arrays of two branches: start voltages and start currents.
struct Point {
  OwnedArray<double> vm{2}, par{2};
  Point(double v0, double i0, double v1 = 0, double i1 = 0) {
    vm.a.At(0) = v0;
    par.a.At(0) = i0;
    vm.a.At(1) = v1;
    par.a.At(1) = i1;
  }
};

// Marks the records as branches 0, 1, ... in order.
void NumberBranches(ModuleHost& lib) {
  for (int i = 0; i < lib.RecordCount(); ++i) lib.Record(i).Indice = static_cast<int16_t>(i);
}

TEST(PassiveCalCompo, CompanionEquations) {
  ModuleHost lib("passive.dll", kPassiveCode);
  ASSERT_TRUE(lib.loaded());
  const int r = lib.Describe(lib.Place(kKindResistor, u"2k", 1));
  const int c = lib.Describe(lib.Place(kKindCapacitor, u"1u IC=3", 1));
  const int l = lib.Describe(lib.Place(kKindInductor, u"2m", 1));
  NumberBranches(lib);
  lib.SetCompanion(kC0, kC1, kC2, kH);
  Point at(1.5, 0.25);  // every branch below reads element 0 by its own index
  int16_t ok = 0;

  ASSERT_TRUE(lib.Cal(kOpLoad, r, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), 1.0 / 2000.0);
  EXPECT_EQ(lib.Answer(kAnsSecond), 0.0);
  EXPECT_EQ(lib.Answer(kAnsNonlinear), 0.0);

  // Capacitor: i = c0·C·v + c1·C·vn + c2·in.
  Point cap(0, 0, 1.5, 0.25);
  ASSERT_TRUE(lib.Cal(kOpLoad, c, 1, cap.vm.a, cap.par.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), kC0 * 1e-6);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsSecond), kC1 * 1e-6 * 1.5 + kC2 * 0.25);
  // At time zero: a voltage source of the initial voltage.
  ASSERT_TRUE(lib.Cal(kOpTimeZero, c, 1, cap.vm.a, cap.par.a, 0.0, kH, ok));
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  EXPECT_EQ(lib.Answer(kAnsSecond), 3.0);

  // Inductor: v = c0·L·i + c1·L·in + c2·vn; at time zero its initial current (0).
  OwnedArray<double> vm3(3), par3(3);
  vm3.a.At(2) = -0.5;
  par3.a.At(2) = 0.125;
  ASSERT_TRUE(lib.Cal(kOpLoad, l, 2, vm3.a, par3.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 2);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), kC0 * 2e-3);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsSecond), kC1 * 2e-3 * 0.125 + kC2 * -0.5);
  ASSERT_TRUE(lib.Cal(kOpTimeZero, l, 2, vm3.a, par3.a, 0.0, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  EXPECT_EQ(lib.Answer(kAnsSecond), 0.0);

  // Describe only says that there is nothing to accept; accept, the next
  // corner (none) and an unknown operation write nothing.
  for (const int record : {r, c, l}) {
    ASSERT_TRUE(lib.Cal(kOpDescribe, record, 0, cap.vm.a, cap.par.a, 1e-3, kH, ok));
    EXPECT_EQ(lib.Answer(kAnsNoAccept), 1.0);
    EXPECT_EQ(lib.Answer(kAnsJunctionNvt), 0.0);
  }
  // With room in the answer row, describe also tells what the load answer
  // is, so that the library may form it: the values above are exactly the
  // companion equations of a 1 uF capacitor and a 2 mH inductor.
  lib.WidenAnswer();
  const struct {
    int record;
    FixedKind kind;
    double value;
  } fixed[] = {{r, FixedKind::kConstant, 0.0}, {c, FixedKind::kCapacitor, 1e-6}, {l, FixedKind::kInductor, 2e-3}};
  for (const auto& f : fixed) {
    ASSERT_TRUE(lib.Cal(kOpDescribe, f.record, 0, cap.vm.a, cap.par.a, 1e-3, kH, ok));
    EXPECT_EQ(lib.Answer(kAnsFixedKind), static_cast<double>(f.kind)) << f.record;
    EXPECT_EQ(lib.Answer(kAnsFixedValue), f.value) << f.record;
  }
  for (uint16_t op : {kOpAccept, kOpNextCorner, uint16_t{9}}) {
    ASSERT_TRUE(lib.Cal(op, c, 1, cap.vm.a, cap.par.a, 1e-3, kH, ok));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  }
  // A record index beyond the array is refused.
  EXPECT_FALSE(lib.Cal(kOpLoad, 7, 1, cap.vm.a, cap.par.a, 1e-3, kH, ok));
}

TEST(PassiveCalCompo, CoupledWindingsReferToEachOther) {
  ModuleHost lib("passive.dll", kPassiveCode);
  ASSERT_TRUE(lib.loaded());
  const int first = lib.Describe(lib.Place(kKindCoupled, u"L1=1m L2=4m K=0.5 IC1=2", 1));
  NumberBranches(lib);
  lib.SetCompanion(kC0, kC1, kC2, kH);
  Point at(0.5, 0.1, -0.25, 0.3);
  int16_t ok = 0;
  const double m = 1e-3;
  ASSERT_TRUE(lib.Cal(kOpLoad, first, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 2);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), kC0 * 1e-3);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsCoupling), kC0 * m);
  EXPECT_EQ(lib.Answer(kAnsControl), first + 1.0);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsSecond), kC1 * (1e-3 * 0.1 + m * 0.3) + kC2 * 0.5);
  ASSERT_TRUE(lib.Cal(kOpLoad, first + 1, 1, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), kC0 * 4e-3);
  EXPECT_EQ(lib.Answer(kAnsControl), first + 0.0);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsSecond), kC1 * (4e-3 * 0.3 + m * 0.1) + kC2 * -0.25);
  // At time zero each winding is its initial current.
  ASSERT_TRUE(lib.Cal(kOpTimeZero, first, 0, at.vm.a, at.par.a, 0.0, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(lib.Answer(kAnsSecond), 2.0);
  EXPECT_EQ(lib.Answer(kAnsCoupling), 0.0);
  // A partner that is not a branch couples nothing.
  lib.Record(first + 1).Indice = -1;
  ASSERT_TRUE(lib.Cal(kOpLoad, first, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_EQ(lib.Answer(kAnsCoupling), 0.0);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsSecond), kC1 * 1e-3 * 0.1 + kC2 * 0.5);
}

TEST(SourcesCalCompo, ValuesAtTheAskedTimeAndDependentGain) {
  ModuleHost lib("sources.dll", kSourcesCode);
  ASSERT_TRUE(lib.loaded());
  const int v = lib.Describe(lib.Place(kKindVoltageSource, u"PULSE(0 5 1m)", 1));
  const int i = lib.Describe(lib.Place(kKindCurrentSource, u"PWL(0 0 1m 2m 2m 0)", 1));
  const int f = lib.Describe(lib.Place(kKindCccs, u"3", 1, u"V1"));
  NumberBranches(lib);
  Point at(0, 0, 0, 0);
  int16_t ok = 0;

  // A zero rise time lasts one display step: sub-step 50 µs, 2 sub-steps.
  ASSERT_TRUE(lib.Cal(kOpLoad, v, 0, at.vm.a, at.par.a, 1.05e-3, 50e-6, ok, 2));
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  EXPECT_NEAR(lib.Answer(kAnsSecond), 2.5, 1e-9);
  ASSERT_TRUE(lib.Cal(kOpTimeZero, v, 0, at.vm.a, at.par.a, 0.0, 50e-6, ok, 2));
  EXPECT_EQ(lib.Answer(kAnsSecond), 0.0);

  // PWL points come from the component's text.
  ASSERT_TRUE(lib.Cal(kOpLoad, i, 1, at.vm.a, at.par.a, 1.5e-3, 1e-6, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  EXPECT_NEAR(lib.Answer(kAnsSecond), 1e-3, 1e-15);

  // The dependent source before and after the engine resolved its link.
  EXPECT_FALSE(lib.Cal(kOpLoad, f, 2, at.vm.a, at.par.a, 1e-3, 1e-6, ok));
  lib.Record(f).LienCompo = v - f;
  ASSERT_TRUE(lib.Cal(kOpLoad, f, 2, at.vm.a, at.par.a, 1e-3, 1e-6, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(lib.Answer(kAnsFirst), 0.0);
  EXPECT_EQ(lib.Answer(kAnsSecond), 0.0);
  EXPECT_EQ(lib.Answer(kAnsCoupling), 3.0);
  EXPECT_EQ(lib.Answer(kAnsControl), static_cast<double>(v));
  // A controlling source that takes no part in the solution is an error.
  lib.Record(v).Indice = -1;
  EXPECT_FALSE(lib.Cal(kOpLoad, f, 2, at.vm.a, at.par.a, 1e-3, 1e-6, ok));
}

// The next corner of each source's time function, with the display step
// handed in the input row, or taken as sub-step × sub-steps by a library
// whose row is of the older length; the display step is also the length of
// a zero rise time (and of EXP's time constants left out) in the value itself.
TEST(SourcesCalCompo, NextCornerAndTheDisplayStepHandedIn) {
  ModuleHost lib("sources.dll", kSourcesCode);
  ASSERT_TRUE(lib.loaded());
  const int v = lib.Describe(lib.Place(kKindVoltageSource, u"PULSE(0 5 1m)", 1));
  const int i = lib.Describe(lib.Place(kKindCurrentSource, u"PWL(0 0 1m 2m 2m 0)", 1));
  const int f = lib.Describe(lib.Place(kKindCccs, u"3", 1, u"V1"));
  const int dc = lib.Describe(lib.Place(kKindVoltageSource, u"DC 2", 2));
  const int x = lib.Describe(lib.Place(kKindCurrentSource, u"EXP(0 5 1m)", 2));
  NumberBranches(lib);
  lib.Record(f).LienCompo = v - f;
  Point at(0, 0, 0, 0);
  int16_t ok = 0;
  auto corner = [&](int record, int branch, double t, double h, int32_t iB) {
    EXPECT_TRUE(lib.Cal(kOpNextCorner, record, branch, at.vm.a, at.par.a, t, h, ok, iB));
    return ok == 1 ? lib.Answer(kAnsCorner) : -1.0;
  };
  // Older input row: the display step is 50 µs × 2.
  EXPECT_DOUBLE_EQ(corner(v, 0, 0.0, 50e-6, 2), 1e-3);
  EXPECT_DOUBLE_EQ(corner(v, 0, 1e-3, 50e-6, 2), 1.1e-3);
  lib.SetDisplayStep(0.2e-3);
  struct Case {
    int record, branch;
    double t, expected;  // -1: no corner
  };
  const Case cases[] = {
      {v, 0, 0.0, 1e-3},      {v, 0, 0.999e-3, 1e-3}, {v, 0, 1e-3, 1.2e-3}, {v, 0, 1.3e-3, -1.0},
      {i, 1, 0.0, 1e-3},      {i, 1, 1e-3, 2e-3},     {i, 1, 2e-3, -1.0},   {f, 2, 0.0, -1.0},
      {dc, 3, 0.0, -1.0},
      // EXP's second delay left out: TD1 + the display step.
      {x, 4, 0.0, 1e-3},      {x, 4, 1e-3, 1.2e-3},   {x, 4, 1.3e-3, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const double got = corner(c.record, c.branch, c.t, 1e-6, 1);
    if (c.expected < 0) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(lib.Answer(kAnsCorner), 0.0);
    } else {
      EXPECT_DOUBLE_EQ(got, c.expected);
    }
  }
  // The rise lasts the display step handed in, whatever the sub-step.
  ASSERT_TRUE(lib.Cal(kOpLoad, v, 0, at.vm.a, at.par.a, 1.1e-3, 1e-6, ok, 1));
  EXPECT_NEAR(lib.Answer(kAnsSecond), 2.5, 1e-9);
  // So do EXP's time constants left out: one of them into the rise at TD2.
  ASSERT_TRUE(lib.Cal(kOpLoad, x, 4, at.vm.a, at.par.a, 1.2e-3, 1e-6, ok, 1));
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(lib.Answer(kAnsSecond), 3.16060279414, 1e-9);
  // No source has anything to accept.
  for (const int record : {v, i, f, dc, x}) {
    ASSERT_TRUE(lib.Cal(kOpDescribe, record, 0, at.vm.a, at.par.a, 0.0, 1e-6, ok));
    EXPECT_EQ(lib.Answer(kAnsNoAccept), 1.0);
  }
}

TEST(SemisCalCompo, JunctionLinearisedAtTheGivenVoltage) {
  ModuleHost lib("semis.dll", kSemisCode);
  ASSERT_TRUE(lib.loaded());
  const int d = lib.Describe(lib.Place(kKindDiode, u"IS=1e-14 N=2 RS=5 BV=50 IBV=1m", 1));
  NumberBranches(lib);
  Point at(0, 0, 0, 0);
  int16_t ok = 0;
  const double nvt = 2 * ThermalVoltage();
  EXPECT_NEAR(nvt, 0.0517, 1e-4);

  ASSERT_TRUE(lib.Cal(kOpDescribe, d, 0, at.vm.a, at.par.a, 0, kH, ok));
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsJunctionNvt), nvt);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsJunctionIs), 1e-14);
  EXPECT_EQ(lib.Answer(kAnsJunctionRs), 0.0);  // RS is a record of its own
  const double knee = lib.Answer(kAnsJunctionBv);
  EXPECT_NEAR(knee, 50.0 - nvt * std::log(1.0 + 1e-3 / 1e-14), 1e-12);
  EXPECT_EQ(lib.Answer(kAnsNoAccept), 0.0);  // it reports its breakdown on accept
  // The series record is a plain conductance and describes no junction.
  ASSERT_TRUE(lib.Cal(kOpDescribe, d + 1, 1, at.vm.a, at.par.a, 0, kH, ok));
  EXPECT_EQ(lib.Answer(kAnsJunctionNvt), 0.0);
  EXPECT_EQ(lib.Answer(kAnsNoAccept), 1.0);
  ASSERT_TRUE(lib.Cal(kOpLoad, d + 1, 1, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), 0.2);

  struct Bias {
    double vj, current;  // expected junction current at vj
  };
  const Bias biases[] = {
      {0.0, 0.0},
      {0.7, 1e-14 * std::expm1(0.7 / nvt) + 0.7e-12},
      {-1.0, -1e-14 - 1e-12},
      {-50.0, -1e-3},  // breakdown: IBV at −BV
  };
  for (const Bias& b : biases) {
    SCOPED_TRACE(b.vj);
    for (uint16_t op : {kOpTimeZero, kOpLoad}) {
      lib.SetCompanion(kC0, kC1, kC2, kH, b.vj, true);
      ASSERT_TRUE(lib.Cal(op, d, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(lib.Answer(kAnsNonlinear), 1.0);
      const double g = lib.Answer(kAnsFirst);
      const double i = g * b.vj + lib.Answer(kAnsSecond);
      EXPECT_NEAR(i, b.current, std::fabs(b.current) * 2e-3 + 1e-20);
      EXPECT_GT(g, 0.0);
    }
  }
  // The slope is the derivative of the current.
  const double v0 = 0.65, dv = 1e-6;
  const auto current = [&](double vj) {
    lib.SetCompanion(kC0, kC1, kC2, kH, vj);
    lib.Cal(kOpLoad, d, 0, at.vm.a, at.par.a, 1e-3, kH, ok);
    return std::pair{lib.Answer(kAnsFirst), lib.Answer(kAnsFirst) * vj + lib.Answer(kAnsSecond)};
  };
  const auto [g0, i0] = current(v0);
  const auto [g1, i1] = current(v0 + dv);
  EXPECT_NEAR(g0, (i1 - i0) / dv, g0 * 1e-4);
}

// Accepting sub-steps: a diode entering breakdown reports it once, and again
// only after it has left the region.
TEST(SemisCalCompo, BreakdownIsReportedOncePerEntry) {
  ModuleHost lib("semis.dll", kSemisCode);
  ASSERT_TRUE(lib.loaded());
  lib.Place(kKindDiode, u"IS=1e-14", 2);  // no breakdown: never reports
  const int z = lib.Describe(lib.Place(kKindDiode, u"BV=10", 3));
  const int plain = lib.Describe(0);
  NumberBranches(lib);
  constexpr double kTa = 27.0;
  OwnedArray<double> vi(2), par2(2);
  par2.a.At(0) = par2.a.At(1) = kTa;
  constexpr int32_t kUnits = 100;
  char16_t text[kUnits];
  const auto accept = [&](int record, int branch, double v) {
    text[0] = u'\0';
    vi.a.At(branch) = v;
    EXPECT_TRUE(lib.Accept(record, branch, vi.a, par2.a, kTa, text, kUnits));
    return std::u16string(text);
  };
  const std::u16string report = u"D3: reverse voltage beyond breakdown;";
  EXPECT_EQ(accept(z, 0, -5.0), u"");
  EXPECT_EQ(accept(z, 0, -10.5), report);
  EXPECT_EQ(accept(z, 0, -10.6), u"");
  EXPECT_EQ(accept(z, 0, 0.5), u"");
  EXPECT_EQ(accept(z, 0, -11.0), report);
  EXPECT_EQ(accept(plain, 1, -50.0), u"");
  EXPECT_EQ(par2.a.At(0), kTa);  // the other diode's entry is untouched
  // A small buffer is filled as far as it goes and stays terminated.
  accept(z, 0, 0.0);
  text[0] = u'\0';
  vi.a.At(0) = -12.0;
  EXPECT_TRUE(lib.Accept(z, 0, vi.a, par2.a, kTa, text, 5));
  EXPECT_EQ(std::u16string(text), u"D3: ");
}

TEST(BasisCalCompo, ShuntIsItsResistance) {
  ModuleHost lib("basis.dll", kBasisCode);
  ASSERT_TRUE(lib.loaded());
  lib.Describe(lib.Place(kKindGround, u"", 1));
  // The instrument's own record, as its library writes it.
  host::ResizeHostArray(lib.Records(), 2);
  RComposant& shunt = lib.Record(1);
  shunt.RComposant = kBasisCode;
  shunt.RNumCompo = kKindShunt;
  shunt.RDonne[0] = 0.01;
  shunt.Indice = 0;
  Point at(0, 0);
  int16_t ok = 0;
  ASSERT_TRUE(lib.Cal(kOpLoad, 1, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), 100.0);
  EXPECT_EQ(lib.Answer(kAnsSecond), 0.0);
  ASSERT_TRUE(lib.Cal(kOpTimeZero, 1, 0, at.vm.a, at.par.a, 0.0, kH, ok));
  EXPECT_DOUBLE_EQ(lib.Answer(kAnsFirst), 100.0);
  // A record kind the library does not know is an error.
  shunt.RNumCompo = 5;
  EXPECT_FALSE(lib.Cal(kOpLoad, 1, 0, at.vm.a, at.par.a, 1e-3, kH, ok));
}

}  // namespace
}  // namespace lscomp
