// Whole runs of the worker against scripted component and numerical
// libraries, a fake instrument window and a fake host, on a ui thread of
// their own.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/tests/run_harness.h"
#include "host/formats.h"

namespace {

using run_harness::Bench;
using run_harness::kGroundCode;
using run_harness::kResistor;
using run_harness::RecordOf;

constexpr double kStep = 1.0 / 1024;  // simulated time of one display step

std::u16string U(const char* s) {
  std::u16string out;
  while (*s) out += static_cast<char16_t>(*s++);
  return out;
}

bool StartsWith(const std::u16string& s, const std::u16string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The window calls of the stop-and-report routine.
const std::vector<std::string> kEndCalls = {"power:Off", "pause", "status0", "cursor"};

TEST(Run, EndsAtTheEndTimeWithTheReportsOfAStandardEnd) {
  Bench bench;
  bench.StandardCircuit();
  ASSERT_TRUE(bench.Run(3));
  EXPECT_FALSE(bench.window.offThread);

  // Records numbered 1, 2, 3 across the libraries, written one after another.
  ASSERT_EQ(bench.initCalls.size(), 3u);
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bench.initCalls[i].component, i);
    EXPECT_EQ(bench.initCalls[i].index, i);
    EXPECT_EQ(bench.initCalls[i].running, i);
  }
  // Two branches (instrument and resistor), one vertex besides the ground.
  EXPECT_EQ(bench.cycMatArgs, (std::vector<int32_t>{1, 0, 0}));

  // Per display step: 1025 then 1024 with the current of the instrument's branch.
  ASSERT_EQ(bench.windowMessages.size(), 4u);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(bench.windowMessages[2 * s].msg, 1025u);
    EXPECT_EQ(bench.windowMessages[2 * s + 1].msg, 1024u);
    EXPECT_EQ(bench.windowMessages[2 * s + 1].wparam, Bits(0.5f));
    EXPECT_EQ(bench.windowMessages[2 * s + 1].dxt2, (s + 1) * kStep);
  }
  // One converged Newton call per step at the end of the step, then the two
  // FuncCompo passes over both branches.
  ASSERT_EQ(bench.newtonCalls.size(), 2u);
  EXPECT_EQ(bench.newtonCalls[1].Dxt, 2 * kStep);
  EXPECT_EQ(bench.newtonCalls[1].iB, 1);
  ASSERT_EQ(bench.funcCalls.size(), 8u);
  EXPECT_EQ(bench.funcCalls[0].op, 5);
  EXPECT_EQ(bench.funcCalls[1].branch, 1);
  EXPECT_EQ(bench.funcCalls[2].op, 6);

  // Status panel 0 shows "Standard end", then the end line; buttons and cursor reset.
  EXPECT_EQ(bench.window.calls,
            (std::vector<std::string>{"status0", "power:Off", "pause", "status0", "cursor"}));
  ASSERT_EQ(bench.window.statusTexts.size(), 2u);
  EXPECT_EQ(bench.window.statusTexts[0], u"Standard end");
  const std::u16string status = bench.window.statusTexts[1];
  EXPECT_TRUE(StartsWith(status, u"End ")) << run_harness::FakeWindow::Narrow(status);
  EXPECT_NE(status.find(u" time "), std::u16string::npos);

  // Journal on: the 0132 line of the end reason, then the status line as a notice.
  const auto reports = bench.Reports();
  ASSERT_EQ(reports.size(), 2u);
  const std::u16string line = u"0|0132;Quellmar.dll;" + host::MmSs(3 * kStep) +
                              u"*Measure layout Ins1:Time reached ";
  EXPECT_TRUE(StartsWith(reports[0], line)) << run_harness::FakeWindow::Narrow(reports[0]);
  EXPECT_EQ(reports[1], u"3|0101;Quellmar.dll;" + status);
  EXPECT_EQ(bench.CountHost(1026), 0);
  EXPECT_EQ(bench.CountHost(1029), 2);
  EXPECT_EQ(bench.CountHost(1030), 2);
}

TEST(Run, JournalOffSendsNoTextAndTheTimeBaseOffSends1026) {
  Bench bench;
  bench.StandardCircuit();
  bench.journal = false;
  bench.window.allume = true;
  ASSERT_TRUE(bench.Run(2));
  EXPECT_EQ(bench.CountHost(1028), 0);
  ASSERT_EQ(bench.CountHost(1026), 1);
  for (const auto& m : bench.hostMessages) {
    if (m.msg == 1026) {
      EXPECT_EQ(m.wparam, 0u);
    }
  }
  EXPECT_EQ(bench.window.calls.size(), 5u);
}

TEST(Run, RecordsOfAComponentFollowEachOtherInTableOrder) {
  Bench bench;
  bench.StandardCircuit();
  // The resistor's library describes it with three records.
  bench.scripts[1].records = {RecordOf(kResistor), RecordOf(kResistor), RecordOf(kResistor)};
  ASSERT_TRUE(bench.Run(2));
  ASSERT_EQ(bench.initCalls.size(), 3u);
  EXPECT_EQ(bench.initCalls[1].index, 1);
  EXPECT_EQ(bench.initCalls[2].index, 4);    // after the resistor's records 1, 2, 3
  EXPECT_EQ(bench.initCalls[2].running, 4);  // RangCompo 1 .. 4 given so far
  // The two extra records have open ends and belong to the instrument's circuit.
  const auto reports = bench.Reports();
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports[0].find(u":Top error "), std::u16string::npos);
}

TEST(Run, HostMessagesAtTheEndComeInOrder) {
  Bench bench;
  bench.StandardCircuit();
  bench.window.allume = true;
  ASSERT_TRUE(bench.Run(2));
  std::vector<uint32_t> msgs;
  for (const auto& m : bench.hostMessages) msgs.push_back(m.msg);
  EXPECT_EQ(msgs, (std::vector<uint32_t>{1029, 1028, 1030, 1026, 1029, 1028, 1030}));
}

// A wait for the numerical library's mutex that fails ends the run at once,
// through the stop-and-report routine with the wait error, in either solver
// mode: no solver call is skipped silently and no current is made up.
TEST(Run, AFailedMutexWaitEndsTheRunWithTheWaitError) {
  for (const bool linear : {false, true}) {
    SCOPED_TRACE(linear ? "linear" : "newton");
    Bench bench;
    bench.StandardCircuit();
    run_harness::NumlibHooks(bench.numlib).mathLock = [] { return plat::MutexHandle{0}; };
    bench.Prepare(3);
    if (linear) bench.tables.params.Data[19] = 2.0;
    bench.Start();
    ASSERT_TRUE(bench.WaitEnd());
    EXPECT_TRUE(bench.newtonCalls.empty());
    EXPECT_TRUE(bench.funcCalls.empty());
    EXPECT_EQ(bench.calCirLinCalls, 0);
    EXPECT_EQ(bench.CountWindow(1025), 1);
    EXPECT_EQ(bench.CountWindow(1024), 0);
    const auto reports = bench.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find(u"*Measure layout Ins1:MathLock wait error "), std::u16string::npos)
        << run_harness::FakeWindow::Narrow(reports[0]);
    EXPECT_TRUE(StartsWith(reports[1], u"3|0101;Quellmar.dll;End "));
    EXPECT_EQ(bench.window.calls, kEndCalls);
  }
}

// The window changes the time base while it handles 1025 (Dt). The display
// step then still starts where the last one ended and lasts one sixteenth of
// the new division: the sub-step handed to the library runs from the end of
// the last step (never from time 0, which the library takes for the start of
// a run), and the clock goes on from there.
TEST(Run, ATimeBaseChangeDuringARunContinuesFromWhereTheCircuitIs) {
  struct Case {
    int atStep;     // display step whose 1025 changes the time base
    double factor;  // new Dt / old Dt
  };
  for (const Case c : {Case{2, 2.0}, Case{3, 3.0}, Case{3, 0.5}, Case{1, 4.0}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.atStep << " x" << c.factor);
    Bench bench;
    bench.StandardCircuit();
    bench.Prepare(1000);
    const int steps = 5;
    bench.state->Dft = 1e37;
    bench.onWindowMessage = [&](uint32_t msg, int n) {
      if (msg == 1025 && n == c.atStep) bench.state->Dt *= c.factor;
      if (msg == 1024 && n == steps) bench.state->PCalMesure->Terminate();
    };
    bench.Start();
    ASSERT_TRUE(bench.WaitEnd());
    ASSERT_EQ(bench.newtonCalls.size(), static_cast<std::size_t>(steps));
    double end = 0;
    for (int n = 1; n <= steps; ++n) {
      const double step = (n < c.atStep ? 1.0 : c.factor) * kStep;
      const auto& call = bench.newtonCalls[static_cast<std::size_t>(n - 1)];
      EXPECT_DOUBLE_EQ(call.T, step) << "step " << n;
      EXPECT_DOUBLE_EQ(call.Dxt - call.T, end) << "step " << n << " starts where the last ended";
      end += step;
      EXPECT_DOUBLE_EQ(call.Dxt, end) << "step " << n;
      EXPECT_DOUBLE_EQ(bench.windowMessages[static_cast<std::size_t>(2 * n - 1)].dxt2, end) << "step " << n;
    }
  }
}

TEST(Run, BranchRecordWithoutLibraryEndsTheRunSilently) {
  Bench bench;
  bench.StandardCircuit();
  bench.scripts[1].records[0].RComposant = 0x7777;  // no library has this code
  ASSERT_TRUE(bench.Run(2));
  EXPECT_TRUE(bench.hostMessages.empty());
  EXPECT_TRUE(bench.window.calls.empty());
  EXPECT_TRUE(bench.windowMessages.empty());
}

TEST(Run, IndexFaultEndsThroughStopAndReport) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(2);
  host::ResizeHostArray(bench.tables.params, 5);  // journal flag beyond the parameters
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  EXPECT_EQ(bench.window.calls, kEndCalls);
  EXPECT_TRUE(bench.initCalls.empty());
}

// Runs that end on an error of the assembly, the topology or the solution:
// the stop-and-report routine with the error's text.
struct EndCase {
  const char* name;
  std::function<void(Bench&)> setup;
  const char* text;
};

class RunEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, ThroughStopAndReportWithTheText) {
  Bench bench;
  bench.StandardCircuit();
  GetParam().setup(bench);
  ASSERT_TRUE(bench.Run(2));
  const auto reports = bench.Reports();
  ASSERT_EQ(reports.size(), 2u);
  const std::u16string prefix = u"0|0132;Quellmar.dll;";
  EXPECT_TRUE(StartsWith(reports[0], prefix));
  EXPECT_NE(reports[0].find(u"*Measure layout Ins1:" + U(GetParam().text) + u" "), std::u16string::npos)
      << run_harness::FakeWindow::Narrow(reports[0]);
  EXPECT_TRUE(StartsWith(reports[1], u"3|0101;Quellmar.dll;End "));
  std::vector<std::string> calls = bench.window.calls;
  ASSERT_GE(calls.size(), 4u);
  calls.erase(calls.begin(), calls.end() - 4);
  EXPECT_EQ(calls, kEndCalls);
}

void SetNoLibrary(Bench& b, plat::ModuleHandle module) {
  b.tables.AddLibrary(kGroundCode, b.components);
  b.tables.AddLibrary(kResistor, module);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RunEnds,
    testing::Values(
        EndCase{"NoLibrary", [](Bench& b) { b.tables.AddLibrary(kGroundCode, b.components); },
                "TabDll error"},
        EndCase{"NoRInCompo",
                [](Bench& b) { SetNoLibrary(b, run_harness::Load("engine_test_components_no_rin.dll")); },
                "RInCompo pointer error"},
        EndCase{"RInCompoZero", [](Bench& b) { b.scripts[1].rin = 0; }, "RInCompo error"},
        EndCase{"NoInitParCompo",
                [](Bench& b) { SetNoLibrary(b, run_harness::Load("engine_test_components_no_init.dll")); },
                "InitParCompo pointer error"},
        EndCase{"InitParCompoFalse", [](Bench& b) { b.scripts[1].init = false; }, "InitParCompo error"},
        EndCase{"TwoRecords",
                [](Bench& b) {
                  host::ResizeHostArray(b.tables.components, 2);  // instrument and resistor
                  b.scripts.resize(2);
                },
                "Less than 3 components"},
        EndCase{"PinLinkedToItself", [](Bench& b) { b.tables.Link(1, 0, 1, 0); }, "Same link error"},
        EndCase{"NoRecordForOwnPin",
                [](Bench& b) { b.scripts[1].records[0].RABorn[1] = 0; }, "Link error"},
        EndCase{"NoRecordForLinkedPin",
                [](Bench& b) {
                  // End 1 names pin 0, but a record with one end stands only for RABorn[0].
                  b.scripts[2].records[0].RABorn[0] = 3;
                  b.scripts[2].records[0].RABorn[1] = 0;
                },
                "link error"},
        EndCase{"UnknownDependency",
                [](Bench& b) {
                  b.scripts[1].records[0].LienCompo = host::kUnresolvedLink;
                  b.tables.SetDependency(1, u"L5");
                },
                "Unknown dependent component"},
        EndCase{"NoGround", [](Bench& b) { b.scripts[2].records[0].RNumCompo = 1; }, "Miss at least ground"},
        EndCase{"OpenInstrumentPin",
                [](Bench& b) {
                  b.tables.components.Data[0].RBorne[1] = TBorne{};
                  b.tables.Link(2, 0, 1, 1);
                },
                "Top error"},
        EndCase{"AllShorted",
                [](Bench& b) {
                  for (int c = 0; c < 2; ++c)
                    for (int p = 0; p < 2; ++p) b.tables.Link(c, p, 2, 0);
                },
                "All the components in short-circuit"},
        EndCase{"CycMatFails", [](Bench& b) { b.cycMatFails = true; }, "Error cyclomatic matrix"},
        EndCase{"NewtonNeverConverges",
                [](Bench& b) { b.newtonConverges = [](const TBlockPar&) { return false; }; },
                "Number of points reached"},
        EndCase{"FuncCompoFails",
                [](Bench& b) { b.funcFails = [](uint16_t op, int32_t k) { return op == 6 && k == 1; }; },
                "CalCompo error6-4097"},
        EndCase{"UnknownOk", [](Bench& b) { b.funcOk = [](uint16_t, int32_t) -> int16_t { return 9; }; },
                "Return Ok error:9"},
        EndCase{"DependencyNumberTooLarge",
                [](Bench& b) {
                  b.scripts[1].records[0].LienCompo = host::kUnresolvedLink;
                  b.tables.SetDependency(1, u"L70000");
                },
                "Integer overflow"},
        EndCase{"MoreVerticesThanTheMeshMatrixAllows",
                [](Bench& b) {
                  // Two more records of the resistor whose ends the library
                  // linked to records that do not exist: each end is a vertex
                  // of its own, giving 5 vertices for 4 branches.
                  for (uint16_t pin : {5, 7}) {
                    RComposant r = RecordOf(kResistor);
                    r.RABorn[0] = static_cast<int16_t>(pin);
                    r.RABorn[1] = static_cast<int16_t>(pin + 1);
                    for (TBorne& end : r.RBorne) end.LienCode = 0x7777;
                    b.scripts[1].records.push_back(r);
                  }
                },
                "! Error SetLength TC"},
        EndCase{"RecordsBeyondTheirIndexRange",
                [](Bench& b) { b.scripts[1].rin = 70000; },  // refused before InitParCompo
                "Too many branch records (at most 65536)"},
        EndCase{"SolverChoiceBeyondParameters",
                [](Bench& b) { host::ResizeHostArray(b.tables.params, 19); }, "Range check error"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A missing function of the numerical library: only its 0101 report, and the
// window keeps its power button on.
struct MissingCase {
  const char* module;
  bool linear;
  const char* text;
};

class MissingFunction : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingFunction, IsReportedAndEndsTheRunWithoutResettingTheWindow) {
  Bench bench;
  bench.StandardCircuit();
  const plat::ModuleHandle numlib = run_harness::Load(GetParam().module);
  run_harness::NumlibHooks(numlib) = run_harness::NumlibHooks(bench.numlib);
  host::SetNumericalLibrary(numlib);
  bench.Prepare(2);
  if (GetParam().linear) bench.tables.params.Data[19] = 2.0;
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  EXPECT_EQ(bench.Reports(), std::vector<std::u16string>{u"0|0101;Quellmar.dll;" + U(GetParam().text)});
  EXPECT_TRUE(bench.window.calls.empty());
  EXPECT_EQ(bench.CountWindow(1024), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Numlib, MissingFunction,
    testing::Values(MissingCase{"engine_test_numlib_no_cycmat.dll", false, "CycMat=nil, error = 4"},
                    MissingCase{"engine_test_numlib_no_mathlock.dll", false, "MathLock=nil, error = 5"},
                    MissingCase{"engine_test_numlib_no_calcirlin.dll", true, "CalCirLin=nil, error = 6"},
                    MissingCase{"engine_test_numlib_no_newton.dll", false, "Newton=nil, error = 6"},
                    MissingCase{"engine_test_numlib_no_funccompo.dll", false, "FuncCompo=nil, error = 7"}));

TEST(Run, SubStepIsHalvedUntilTheIterationsConverge) {
  Bench bench;
  bench.StandardCircuit();
  // Converges only with sub-steps of a quarter of a display step or shorter.
  bench.newtonConverges = [](const TBlockPar& b) { return b.iB >= 4; };
  ASSERT_TRUE(bench.Run(3));
  // First display step: 3 iterations each at iB 1 and 2, then 4 sub-steps.
  ASSERT_GE(bench.newtonCalls.size(), 10u);
  const int expectIB[] = {1, 1, 1, 2, 2, 2, 4, 4, 4, 4};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(bench.newtonCalls[k].iB, expectIB[k]) << k;
  EXPECT_EQ(bench.newtonCalls[0].Dxt, kStep);
  EXPECT_EQ(bench.newtonCalls[3].Dxt, kStep - kStep / 2);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(bench.newtonCalls[6 + s].Dxt, kStep - kStep / 4 * (3 - s)) << s;
    EXPECT_EQ(bench.newtonCalls[6 + s].T, kStep / 4);
  }
  // The next display step starts again with iB 1.
  ASSERT_GE(bench.newtonCalls.size(), 11u);
  EXPECT_EQ(bench.newtonCalls[10].iB, 1);
  EXPECT_EQ(bench.newtonCalls[10].Dxt, 2 * kStep);
}

// A refinement restarts the display step from the branch values (TV, TP) and
// the per-component values (TP2) saved when the previous display step was
// solved; the iterations of one sub-step go on from each other's values.
TEST(Run, ARefinementRestartsFromTheValuesSavedAtTheEndOfTheLastStep) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(3);
  bench.tables.params.Data[0] = 0.25;  // VTa: the start value of TP2
  struct Entry {
    int32_t iB;
    double vm, par, par2;
  };
  std::vector<Entry> entries;
  run_harness::NumlibHooks(bench.numlib).newton = [&](TBlockPar* b) -> Boolean {
    entries.push_back({b->iB, b->Vm.At(0), b->Par.At(0), b->Par2.At(0)});
    const double c = static_cast<double>(entries.size() - 1);
    b->Vm.At(0) = 1 + c;
    b->Par.At(0) = 100 + c;
    b->Par2.At(0) = 200 + c;
    return b->iB >= 2 ? 0 : 1;
  };
  ASSERT_TRUE(bench.Run(3));
  ASSERT_EQ(entries.size(), 10u);  // per display step: 3 failing at iB 1, then 2 sub-steps
  // Display step 1: the iterations at iB 1 follow each other; the refinement
  // goes back to the values of the start of the run.
  EXPECT_EQ(entries[1].vm, 1);
  EXPECT_EQ(entries[3].iB, 2);
  EXPECT_EQ(entries[3].vm, 0);
  EXPECT_EQ(entries[3].par, 0);
  EXPECT_EQ(entries[3].par2, 0.25);
  EXPECT_EQ(entries[4].vm, 4);  // the second sub-step goes on from the first
  // Display step 2 starts from the values at the end of step 1, and so does
  // its refinement.
  EXPECT_EQ(entries[5].vm, 5);
  EXPECT_EQ(entries[8].iB, 2);
  EXPECT_EQ(entries[8].vm, 5);
  EXPECT_EQ(entries[8].par, 104);
  EXPECT_EQ(entries[8].par2, 204);
}

TEST(Run, NewtonNeverConvergingTriesEachRefinementUpToTheLargest) {
  Bench bench;
  bench.StandardCircuit();
  bench.newtonConverges = [](const TBlockPar&) { return false; };
  ASSERT_TRUE(bench.Run(2));
  ASSERT_EQ(bench.newtonCalls.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(bench.newtonCalls[k].iB, 1 << (k / 3));
    EXPECT_EQ(bench.newtonCalls[k].ni, k % 3 + 1);
  }
  EXPECT_EQ(bench.CountWindow(1024), 0);
}

TEST(Run, LinearSolverCallsCalCirLinOncePerStepAndAFailureShowsZero) {
  for (bool fails : {false, true}) {
    Bench bench;
    bench.StandardCircuit();
    bench.calCirLinFails = fails;
    bench.Prepare(3);
    bench.tables.params.Data[19] = 2.0;
    bench.Start();
    ASSERT_TRUE(bench.WaitEnd());
    EXPECT_EQ(bench.calCirLinCalls, 2);
    EXPECT_TRUE(bench.newtonCalls.empty());
    EXPECT_TRUE(bench.funcCalls.empty());
    ASSERT_EQ(bench.CountWindow(1024), 2);
    EXPECT_EQ(bench.windowMessages[1].wparam, fails ? 0u : Bits(0.125f));
  }
}

// A failed linear step measures no current, but the circuit goes on from the
// step before it: the library's leftovers and zeros would both lose the
// state of its capacitors and inductors.
TEST(Run, AFailedLinearStepLeavesTheStateOfTheStepBefore) {
  Bench bench;
  bench.StandardCircuit();
  bench.calCirLinValue = [](int call) { return 0.125 * call; };
  bench.calCirLinFailsAt = [](int call) { return call == 2 || call == 3; };
  bench.Prepare(5);  // four display steps
  bench.tables.params.Data[19] = 2.0;
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  ASSERT_EQ(bench.calCirLinCalls, 4);
  // Calls 2, 3 and 4 start from call 1's end; call 4's own end is shown.
  ASSERT_EQ(bench.calCirLinStartAm.size(), 4u);
  EXPECT_EQ(bench.calCirLinStartAm[1], 0.125);
  EXPECT_EQ(bench.calCirLinStartAm[2], 0.125);
  EXPECT_EQ(bench.calCirLinStartAm[3], 0.125);
  std::vector<uint64_t> shown;
  for (const auto& m : bench.windowMessages)
    if (m.msg == 1024) shown.push_back(m.wparam);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], Bits(0.125f));
  EXPECT_EQ(shown[1], 0u);
  EXPECT_EQ(shown[2], 0u);
  EXPECT_EQ(shown[3], Bits(0.5f));
}

TEST(Run, FuncCompoTextsAreJournalledOnlyOnTheLastSubStep) {
  Bench bench;
  bench.StandardCircuit();
  bench.newtonConverges = [](const TBlockPar& b) { return b.iB >= 2; };
  bench.funcText = [](uint16_t op, int32_t k) -> std::u16string {
    return op == 5 && k == 0 ? u"first;second;tail" : u"";
  };
  ASSERT_TRUE(bench.Run(2));
  // Two sub-steps in the one display step: only the second one's texts count;
  // a text after the last ";" is one more line.
  std::vector<std::u16string> lines;
  for (const auto& r : bench.Reports())
    if (StartsWith(r, u"0|0132;")) lines.push_back(r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find(u"*Measure layout Ins1:first "), std::u16string::npos);
  EXPECT_NE(lines[1].find(u"*Measure layout Ins1:second "), std::u16string::npos);
  EXPECT_NE(lines[2].find(u"*Measure layout Ins1:tail "), std::u16string::npos);
  EXPECT_NE(lines[3].find(u":Time reached "), std::u16string::npos);
}

TEST(Run, EveryFuncCompoCallGetsAZeroedBufferWhateverTheTextBefore) {
  Bench bench;
  bench.StandardCircuit();
  // A long text, then shorter ones and empty ones, in both passes.
  bench.funcText = [](uint16_t op, int32_t k) -> std::u16string {
    if (k != 0) return u"";
    return op == 5 ? u"a rather long first text;" : u"ab";
  };
  ASSERT_TRUE(bench.Run(3));
  EXPECT_FALSE(bench.funcCalls.empty());
  EXPECT_EQ(bench.funcDirtyEntries, 0);
  std::vector<std::u16string> lines;
  for (const auto& r : bench.Reports())
    if (StartsWith(r, u"0|0132;")) lines.push_back(r);
  // Per display step the two texts, then the end of the run.
  ASSERT_GE(lines.size(), 5u);
  ASSERT_EQ(lines.size() % 2, 1u);
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    EXPECT_NE(lines[i].find(u"*Measure layout Ins1:a rather long first text "), std::u16string::npos);
    EXPECT_NE(lines[i + 1].find(u"*Measure layout Ins1:ab "), std::u16string::npos);
  }
  EXPECT_NE(lines.back().find(u":Time reached "), std::u16string::npos);
}

TEST(Run, ALongReportLineIsCutToTheLentBuffer) {
  Bench bench;
  bench.StandardCircuit();
  bench.funcText = [](uint16_t op, int32_t k) -> std::u16string {
    return op == 5 && k == 0 ? std::u16string(4990, u'x') + u";" : u"";
  };
  ASSERT_TRUE(bench.Run(2));
  const auto reports = bench.Reports();
  ASSERT_FALSE(reports.empty());
  const std::u16string& line = reports[0];
  EXPECT_EQ(line.size(), 2 + host::kReportMaxText);
  EXPECT_TRUE(StartsWith(line, u"0|0132;Quellmar.dll;"));
  EXPECT_EQ(line.back(), u'x');
}

// Stop and pause requests, each at a point where the run tests them.
TEST(Run, StopSeenAtTheTopOfADisplayStepEndsWithoutReports) {
  Bench bench;
  bench.StandardCircuit();
  bench.onWindowMessage = [&](uint32_t msg, int n) {
    if (msg == 1024 && n == 1) bench.state->PCalMesure->Terminate();
  };
  ASSERT_TRUE(bench.Run(100));
  EXPECT_EQ(bench.CountWindow(1025), 1);
  EXPECT_TRUE(bench.Reports().empty());
  EXPECT_TRUE(bench.window.calls.empty());
}

TEST(Run, StopSeenBeforeTheOutputSendsNoCurrent) {
  Bench bench;
  bench.StandardCircuit();
  bench.funcOk = [&](uint16_t op, int32_t) -> int16_t {
    // From the worker's thread: the stop request goes through the ui
    // thread, where the worker is known once the power button has stored it.
    if (op == 6) bench.Request([](TCalMesure& w) { w.Terminate(); });
    return 4;
  };
  ASSERT_TRUE(bench.Run(100));
  EXPECT_EQ(bench.CountWindow(1025), 1);
  EXPECT_EQ(bench.CountWindow(1024), 0);
  EXPECT_TRUE(bench.Reports().empty());
}

TEST(Run, StopDuringFailingIterationsEndsThroughStopAndReportWithoutAReportLine) {
  Bench bench;
  bench.StandardCircuit();
  bench.newtonConverges = [&](const TBlockPar&) {
    bench.Request([](TCalMesure& w) { w.Terminate(); });
    return false;
  };
  ASSERT_TRUE(bench.Run(100));
  EXPECT_EQ(bench.newtonCalls.size(), 1u);
  EXPECT_EQ(bench.window.calls, kEndCalls);
  const auto reports = bench.Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(StartsWith(reports[0], u"3|0101;Quellmar.dll;End "));
}

TEST(Run, PausedWorkerWaitsUntilResumedOrStopped) {
  for (bool stop : {false, true}) {
    Bench bench;
    bench.StandardCircuit();
    bench.onWindowMessage = [&](uint32_t msg, int n) {
      if (msg == 1024 && n == 1) bench.state->PCalMesure->RequestPause();
    };
    bench.Prepare(3);
    bench.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int seen = 0;
    bench.OnUi([&] { seen = static_cast<int>(bench.windowMessages.size()); });
    EXPECT_EQ(seen, 2);
    bench.OnUi([&] {
      if (stop) {
        bench.state->PCalMesure->Terminate();
      } else {
        bench.state->PCalMesure->RequestResume();
      }
    });
    ASSERT_TRUE(bench.WaitEnd());
    EXPECT_EQ(bench.CountWindow(1024), stop ? 1 : 2);
    EXPECT_EQ(bench.window.calls.empty(), stop);
  }
}

TEST(Run, SecondPowerOnWaitsForThePreviousWorker) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(1000);
  bench.onWindowMessage = [&](uint32_t msg, int n) {
    if (msg != 1024 || n != 1) return;
    // Switch off and on again while the first worker is still in its step.
    bench.state->PCalMesure->Terminate();
    bench.state->Dft = 3 * kStep;
    TCalMesure* second = new TCalMesure(bench.state, bench.window.hwnd);
    bench.state->PCalMesure = second;
    bench.worker = second;
  };
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  // The first worker assembled once and stopped; the second assembled after it
  // and ran to the end time.
  EXPECT_EQ(bench.initCalls.size(), 6u);
  EXPECT_EQ(bench.initCalls[3].running, 0);
  EXPECT_EQ(bench.CountWindow(1024), 3);
  EXPECT_EQ(bench.window.calls,
            (std::vector<std::string>{"status0", "power:Off", "pause", "status0", "cursor"}));
}

// Fast power clicks while a worker is busy in a component library: the
// worker stops at the next component, at most the finishing worker and one
// waiting worker exist at any time (each newer power-on replaces the waiting
// one), and no replaced or switched-off worker calls a library again.
TEST(Run, ManyFastPowerClicksLeaveOneFinishingAndOneWaitingWorker) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(1000);
  std::promise<void> entered, release;
  auto releaseFuture = release.get_future().share();
  auto& hooks = run_harness::ComponentHooks(bench.components);
  hooks.rin = [rin = hooks.rin, &entered, releaseFuture, first = true](AComposant* a, PTabd pd,
                                                                        PPTp parms) mutable {
    if (first) {
      first = false;
      entered.set_value();
      releaseFuture.wait();  // the library is busy while the user clicks
    }
    return rin(a, pd, parms);
  };
  bench.Start();
  entered.get_future().wait();
  int maxLive = 0;
  bench.OnUi([&] {
    for (int click = 0; click < 1000; ++click) {
      bench.state->PCalMesure->Terminate();  // off
      TCalMesure* next = TCalMesure::Create(bench.state, bench.window.hwnd);  // on
      ASSERT_NE(next, nullptr);
      bench.state->PCalMesure = next;
      maxLive = std::max(maxLive, TCalMesure::QueuedForTesting(*bench.state));
    }
    bench.state->PCalMesure->Terminate();
  });
  release.set_value();
  ASSERT_TRUE(bench.WaitEnd());
  EXPECT_EQ(maxLive, 2);
  // Only the first worker assembled, and it stopped after the component its
  // library was busy with.
  EXPECT_EQ(bench.initCalls.size(), 1u);
  EXPECT_TRUE(bench.cycMatArgs.empty());
  EXPECT_TRUE(bench.windowMessages.empty());
  // The replaced workers end by themselves, touching nothing.
  for (int i = 0; i < 5000 && TCalMesure::LiveCountForTesting() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(TCalMesure::LiveCountForTesting(), 0);
  EXPECT_EQ(bench.state->RefCount.load(), 1);
}

// The time base chosen on the window is read on the window's thread when the
// run takes its start values: a dial turned while the window is still busy
// after switching on counts, and is never read while being written.
TEST(Run, StartValuesTakeTheTimeBaseAsTheWindowHasItThen) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(4);
  bench.state->BoolT = 0;
  bench.state->XDt = 16.0 / 1024;
  bench.OnUi([&] {
    bench.state->PCalMesure = new TCalMesure(bench.state, bench.window.hwnd);
    // The worker assembles meanwhile and then waits for this thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bench.state->XDt = 32.0 / 1024;
  });
  ASSERT_TRUE(bench.WaitEnd());
  ASSERT_EQ(bench.CountWindow(1024), 1);  // display steps of 2^-9 s up to 2^-8 s
  EXPECT_EQ(bench.windowMessages[0].dt, 32.0 / 1024);
  EXPECT_EQ(bench.windowMessages[1].dxt2, 2 * kStep);
}

// A worker whose thread cannot be created leaves nothing behind: no object
// (the leak checker of the sanitizer build sees it), no reference to the
// state, and PCalMesure as it was, so the window can still close.
TEST(Run, AWorkerThatCannotStartLeavesTheStateAsItWas) {
  Bench bench;
  bench.StandardCircuit();
  bench.Prepare(1000);
  TCalMesure* failed = reinterpret_cast<TCalMesure*>(1);
  bool threw = false;
  bench.OnUi([&] {
    TCalMesure::FailStartsForTesting(2);
    failed = TCalMesure::Create(bench.state, bench.window.hwnd);
    try {
      TCalMesure* unexpected = new TCalMesure(bench.state, bench.window.hwnd);  // throws
      static_cast<void>(unexpected);
    } catch (const TCalMesure::StartError&) {
      threw = true;
    }
  });
  EXPECT_EQ(failed, nullptr);
  EXPECT_TRUE(threw);
  EXPECT_EQ(bench.state->RefCount.load(), 1);
  EXPECT_EQ(bench.state->PCalMesure, nullptr);

  // While a previous worker is still finishing, a failed start keeps naming
  // it; it then ends and clears PCalMesure as usual.
  TCalMesure* running = nullptr;
  bench.onWindowMessage = [&](uint32_t msg, int n) {
    if (msg != 1024 || n != 1) return;
    running = bench.state->PCalMesure;
    running->Terminate();
    TCalMesure::FailStartsForTesting(1);
    failed = TCalMesure::Create(bench.state, bench.window.hwnd);
    EXPECT_EQ(bench.state->PCalMesure, running);
    EXPECT_EQ(bench.state->RefCount.load(), 2);  // the window's and the running worker's
  };
  bench.Start();
  ASSERT_TRUE(bench.WaitEnd());
  EXPECT_EQ(failed, nullptr);
  EXPECT_NE(running, nullptr);
  EXPECT_EQ(bench.initCalls.size(), 3u);  // the first worker's assembly only
}

}  // namespace
