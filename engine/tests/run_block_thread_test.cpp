// What a run hands the numerical library and the window: the parameter block
// of each solver call, the library-table entries it uses, the values it copies
// by FuncCompo's answers and the measured current.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/tests/run_harness.h"

namespace {

using run_harness::Bench;
using run_harness::kGroundCode;
using run_harness::kResistor;

constexpr double kStep = 1.0 / 1024;  // simulated time of one display step

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The wParam of the first 1024, which must also be the state's r1 meanwhile.
uint32_t FirstCurrent(const Bench& bench) {
  for (const auto& m : bench.windowMessages) {
    if (m.msg != 1024) continue;
    EXPECT_EQ(m.wparam, m.ri);
    return static_cast<uint32_t>(m.wparam);
  }
  ADD_FAILURE() << "no measured current";
  return 0;
}

TCalCompo CalCompoOf(plat::ModuleHandle module) {
  return reinterpret_cast<TCalCompo>(plat::GetProcAddress(module, "CalCompo"));
}

// Standard circuit: instrument record 0 and resistor record 1 are branches 0
// and 1, both from vertex 1 to the ground; the ground record is 2.
TEST(RunBlock, NewtonGetsTheRunValuesAndFuncCompoACopyOfTheSameBlock) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(3);
  bench.tables.params.Data[0] = 0.5;    // VTa
  bench.tables.params.Data[5] = 1e-6;   // VPci
  bench.tables.params.Data[10] = 1.0;   // auto
  TBlockPar seen{};
  const TBlockPar* seenAt = nullptr;
  std::vector<double> incidence;  // TA row by row
  int64_t meshRows = -1, meshCols = -1, records = -1, gestCount = -1;
  std::vector<int64_t> branchArrays;
  std::vector<double> par2;
  std::vector<TCalCompo> tadr;
  bool stopBefore = true, stopAfter = false;
  bench.newtonConverges = [&](const TBlockPar& b) {
    if (seenAt != nullptr) return true;
    std::memcpy(&seen, &b, sizeof seen);  // gaps included: FuncCompo's copy is compared bytewise
    seenAt = &b;
    for (int64_t r = 0; r < b.A->Count(); ++r)
      for (int64_t c = 0; c < b.A->At(r).Count(); ++c) incidence.push_back(b.A->At(r).At(c));
    meshRows = b.C->Count();
    meshCols = meshRows > 0 ? b.C->At(0).Count() : -1;
    records = b.PR->Count();
    gestCount = b.Gest.Count();
    branchArrays = {b.Vm.Count(), b.Vj.Count(), b.Am.Count(), b.Aj.Count(), b.Par.Count()};
    par2.assign(b.Par2.Data, b.Par2.Data + b.Par2.Count());
    tadr.assign(b.TAdr.Data, b.TAdr.Data + b.TAdr.Count());
    // The library reads the stop request through Termine.
    stopBefore = plat::LoadStopFlag(b.Termine);
    bench.Request([](TCalMesure& worker) { worker.Terminate(); });
    stopAfter = plat::LoadStopFlag(b.Termine);
    return true;
  };
  bool sameContent = false, copied = false;
  auto& numlib = run_harness::NumlibHooks(bench.numlib);
  numlib.funcCompo = [&, first = true](TBlockPar* copy, uint16_t, int32_t, TI*, double*, int32_t,
                                       Boolean flag, char16_t*, int32_t units, int16_t* ok) mutable {
    if (first) {
      first = false;
      copied = copy != seenAt;
      sameContent = std::memcmp(copy, &seen, sizeof seen) == 0;
      EXPECT_EQ(flag, 1);
      EXPECT_EQ(units, 5000);
    }
    *ok = 4;
    return Boolean{0};
  };
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  ASSERT_NE(seenAt, nullptr);

  EXPECT_EQ(seen.Ni, 1);
  EXPECT_EQ(seen.j, 1);
  EXPECT_EQ(seen.l, 1);
  EXPECT_EQ(seen.JNbrComposant, 2);
  EXPECT_EQ(seen.iB, 1);
  EXPECT_EQ(seen.T, kStep);
  EXPECT_EQ(seen.Dxt, kStep);
  EXPECT_EQ(seen.VTa, 0.5);
  EXPECT_EQ(seen.VPci, 1e-6);
  EXPECT_EQ(seen.NumLg, host::kEnglish);
  EXPECT_EQ(seen.auto_, 1);
  EXPECT_EQ(seen.Preci, 0);
  EXPECT_EQ(seen.Err, 0);
  EXPECT_EQ(seen.Pa, &bench.tables.components);
  EXPECT_EQ(seen.PD, &bench.tables.libraries);
  EXPECT_EQ(seen.Parms, &bench.tables.params);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(gestCount, 3);
  // Incidence: -1 at the vertex of end 0, +1 at that of end 1, per branch.
  EXPECT_EQ(incidence, (std::vector<double>{1, -1, 1, -1}));
  EXPECT_EQ(meshRows, 2);
  EXPECT_EQ(meshCols, 1);  // b - l + 1
  EXPECT_EQ(branchArrays, (std::vector<int64_t>{2, 2, 2, 2, 2}));
  EXPECT_EQ(par2, (std::vector<double>{0.5, 0.5, 0.5}));  // one per placed component, VTa
  EXPECT_EQ(tadr, (std::vector<TCalCompo>{CalCompoOf(bench.components), CalCompoOf(bench.components)}));
  EXPECT_FALSE(stopBefore);
  EXPECT_TRUE(stopAfter);
  EXPECT_TRUE(copied);
  EXPECT_TRUE(sameContent);
}

TEST(RunBlock, CalCirLinGetsTheBlockWithoutAutoAndErrSet) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(2);
  bench.tables.params.Data[10] = 1.0;
  bench.tables.params.Data[19] = 2.0;
  int calls = 0;
  TBlockPar seen{};
  int32_t mode = 0;
  double value = -1;
  run_harness::NumlibHooks(bench.numlib).calCirLin = [&](TBlockPar* b, int32_t m, double v) -> int32_t {
    ++calls;
    seen = *b;
    mode = m;
    value = v;
    return 0;
  };
  ASSERT_TRUE(bench.Run(2));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.auto_, 0);
  EXPECT_EQ(seen.Err, 1);
  EXPECT_EQ(seen.Dxt, kStep);
  EXPECT_EQ(seen.T, kStep);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(value, 0.0);
}

// The first library-table entry with a component's code is the one used,
// for RInCompo and InitParCompo as for CalCompo; a code without any entry
// stops the assembly before the later components' libraries are called.
struct LibraryCase {
  const char* name;
  bool resistorFirstComplete;  // the complete library comes before the one lacking RInCompo
  bool resistorListed;
  const char* endText;
  std::size_t initCalls;
};

class LibraryTable : public testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryTable, TheFirstEntryWithTheCodeIsUsed) {
  const LibraryCase& c = GetParam();
  Bench bench;
  bench.StandardCircuit();
  const plat::ModuleHandle noRin = run_harness::Load("engine_test_components_no_rin.dll");
  bench.tables.AddLibrary(kGroundCode, bench.components);
  if (c.resistorListed) {
    bench.tables.AddLibrary(kResistor, c.resistorFirstComplete ? bench.components : noRin);
    bench.tables.AddLibrary(kResistor, c.resistorFirstComplete ? noRin : bench.components);
  }
  std::vector<TCalCompo> tadr;
  bench.newtonConverges = [&](const TBlockPar& b) {
    tadr.assign(b.TAdr.Data, b.TAdr.Data + b.TAdr.Count());
    return true;
  };
  ASSERT_TRUE(bench.Run(2));
  const auto reports = bench.Reports();
  ASSERT_FALSE(reports.empty());
  std::u16string text;
  for (const char* p = c.endText; *p; ++p) text += static_cast<char16_t>(*p);
  EXPECT_NE(reports[0].find(u"*Measure layout Ins1:" + text + u" "), std::u16string::npos);
  EXPECT_EQ(bench.initCalls.size(), c.initCalls);
  if (c.resistorFirstComplete && c.resistorListed) {
    EXPECT_EQ(tadr, (std::vector<TCalCompo>{CalCompoOf(bench.components), CalCompoOf(bench.components)}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, LibraryTable,
    testing::Values(LibraryCase{"CompleteFirst", true, true, "Time reached", 3},
                    LibraryCase{"LackingFirst", false, true, "RInCompo pointer error", 1},
                    LibraryCase{"NotListed", false, false, "TabDll error", 1}),
    [](const testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// FuncCompo's Ok answer of the first pass decides which values are copied:
// the library has set Ai to 0.75 and Newton TV to 0.5. What TP holds shows in
// the block of the second pass (Par), Ai in the measured current.
struct OkCase {
  int16_t ok;
  float current;
  double par;
};

class OkAnswer : public testing::TestWithParam<OkCase> {};

TEST_P(OkAnswer, CopiesTheValuesItNames) {
  const OkCase& c = GetParam();
  Bench bench;
  bench.StandardCircuit();
  double par = -1;
  run_harness::NumlibHooks(bench.numlib).funcCompo =
      [&](TBlockPar* copy, uint16_t op, int32_t, TI* ai, double* iq, int32_t branch, Boolean, char16_t*,
          int32_t, int16_t* ok) -> Boolean {
    *iq = 0.25;
    if (op == 5) {
      ai->At(branch) = 0.75;
      *ok = c.ok;
    } else {
      if (branch == 0 && par < 0) par = copy->Par.At(0);
      *ok = 4;
    }
    return 0;
  };
  ASSERT_TRUE(bench.Run(2));
  EXPECT_EQ(FirstCurrent(bench), Bits(c.current));
  EXPECT_EQ(par, c.par);
}

INSTANTIATE_TEST_SUITE_P(Answers, OkAnswer,
                         testing::Values(OkCase{1, 0.5f, 0.0},     // Ai := TV
                                         OkCase{2, 0.75f, 0.75},  // TP := Ai
                                         OkCase{3, 0.75f, 0.5},   // TP := TV
                                         OkCase{4, 0.75f, 0.0})); // nothing

// The measured current: the instrument's branch current times host parameter
// 2, as single-precision bits; 0 when the instrument's record is no branch.
TEST(RunBlock, MeasuredCurrentIsTheInstrumentBranchTimesTheFactor) {
  {
    Bench bench;
    bench.StandardCircuit();
    bench.Prepare(2);
    bench.tables.params.Data[2] = -3.0;  // Newton leaves 0.5 in every branch
    bench.Start();
    ASSERT_TRUE(bench.WaitEnd());
    EXPECT_EQ(FirstCurrent(bench), 0xBFC00000u);  // -1.5
  }
  {
    // Both instrument pins on the resistor's pin 0: the instrument's record
    // is shorted, the resistor is the only branch.
    Bench bench;
    bench.StandardCircuit();
    for (TBorne& pin : bench.tables.components.Data[0].RBorne) pin = TBorne{};
    for (TBorne& pin : bench.tables.components.Data[2].RBorne) pin = TBorne{};
    bench.tables.Link(0, 0, 1, 0);
    bench.tables.Link(0, 1, 1, 0);
    bench.tables.Link(1, 0, 0, 0);
    bench.tables.Link(2, 0, 1, 1);
    ASSERT_TRUE(bench.Run(2));
    EXPECT_EQ(bench.cycMatArgs, (std::vector<int32_t>{0, 0, -1}));
    EXPECT_EQ(FirstCurrent(bench), 0u);
    EXPECT_NE(bench.Reports().at(0).find(u":Time reached "), std::u16string::npos);
  }
}

}  // namespace
