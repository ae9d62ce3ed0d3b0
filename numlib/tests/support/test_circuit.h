// Circuits built in memory for the numerical library's tests and benchmarks:
// the engine's arrays in the host's format, a parameter block filled as the
// engine fills it, devices that answer the CalCompo protocol
// (docs/component-protocol.md), and a driver that steps the display steps
// the way the engine does (Newton sub-steps with refinement and the two
// FuncCompo passes, or one CalCirLin call).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/records.h"

namespace numlib::testing {

// Time functions of the independent sources, with SPICE's parameters.
struct Waveform {
  enum Kind { kDc = 0, kPulse = 1, kSin = 2 } kind = kDc;
  // kDc: p[0] value. kPulse: v1 v2 td tr tf pw per. kSin: vo va freq td theta.
  double p[7] = {0, 0, 0, 0, 0, 0, 0};
  static Waveform Dc(double v);
  static Waveform Pulse(double v1, double v2, double td, double tr, double tf, double pw, double per);
  static Waveform Sin(double vo, double va, double freq, double td = 0, double theta = 0);
  double At(double t) const;
  // The first corner strictly after t (+infinity for none).
  double NextCorner(double t) const;
};

// Thermal voltage at 27 °C, as the reference simulator uses by default.
inline constexpr double kThermalVoltage = 0.025864186;

struct DiodeModel {
  double is = 1e-14;
  double n = 1.0;
  double rs = 0.0;
  double bv = 0.0;  // 0: no breakdown
};

// Diode current at junction voltage vj, as the test devices model it.
double DiodeCurrent(const DiodeModel& d, double vj);

class TestCircuit {
 public:
  TestCircuit();
  ~TestCircuit();
  TestCircuit(const TestCircuit&) = delete;
  TestCircuit& operator=(const TestCircuit&) = delete;

  // Elements between vertices a (end 0) and b (end 1); each returns its
  // branch index. Vertex 0 is the ground; use every vertex 1 .. n.
  int AddResistor(int a, int b, double ohms);
  int AddCapacitor(int a, int b, double farads, double initialVolts = 0);
  int AddInductor(int a, int b, double henries, double initialAmps = 0);
  int AddVoltageSource(int a, int b, const Waveform& w);
  int AddCurrentSource(int a, int b, const Waveform& w);
  int AddDiode(int a, int b, const DiodeModel& d);
  // Current source of gain × the current of branch `control`.
  int AddCccs(int a, int b, double gain, int control);

  // Builds the arrays, the block and the incidence matrix. Call once, after
  // the last element.
  void Build();

  // One display step of length h; false when the step failed (Newton mode:
  // more than maxSubSteps needed, or FuncCompo failed).
  bool StepNewton(double h, int newtonIterations = 50, int maxSubSteps = 64);
  bool StepLinear(double h);

  double Time() const { return time_; }
  double Current(int branch) const;  // the engine's Ai
  double Voltage(int branch) const;  // the engine's TV after the step
  const std::u16string& Reports() const { return reports_; }
  int LastSubSteps() const { return lastSubSteps_; }

  TBlockPar& Block() { return block_; }
  // Overwrites the working arrays (TVj, AVj, AV) with nonsense, to show that
  // no step depends on them.
  void ScrambleWorkingArrays();
  // Restores the state at the start of the last display step (as the engine
  // saved it) and moves the clock back by h, so that the same display step
  // can be solved again.
  void RewindDisplayStep(double h);
  void SetStopFlag(bool stop) { stop_ = stop ? 1 : 0; }
  void SetRelativeTolerance(double vpci) { block_.VPci = vpci; }
  // Takes the library's mutex around every solver call, as the engine does.
  void UseMathLock(bool use) { useMathLock_ = use; }
  // Whether the test devices answer the corner operation (as older
  // component libraries do not).
  static void AnswerCorners(bool answer);
  // Whether the test devices describe the equations of their resistors,
  // capacitors and inductors so that the library forms them itself (as the
  // component libraries do), and how many load answers (op 3) they have
  // given so far in the process.
  static void DescribeFixedEquations(bool describe);
  static int64_t LoadAnswers();

 private:
  int Add(int a, int b, const double (&data)[10]);
  void FillBlock();
  bool Accept();

  std::vector<int> from_, to_;
  std::vector<std::vector<double>> data_;
  int vertices_ = 0;

  PTRc records_{nullptr};
  TA incidence_{nullptr};
  TA mesh_{nullptr};
  TI tv_{nullptr}, tvj_{nullptr}, tx_{nullptr}, ai_{nullptr}, av_{nullptr}, avj_{nullptr}, tp_{nullptr};
  TI tvp_{nullptr}, vtp_{nullptr}, tp2_{nullptr}, vtp2_{nullptr};
  std::vector<double> startTv_, startTp_, startTp2_;  // state at the start of the last display step
  THostArray<TCalCompo> tadr_{nullptr};
  THostArray<TGest> gest_{nullptr};
  PTAc components_{nullptr};
  PTPa parameters_{nullptr};
  TabDll libraries_{nullptr};
  TBlockPar block_{};
  uint8_t stop_ = 0;
  double time_ = 0.0;
  std::u16string reports_;
  int lastSubSteps_ = 0;
  bool useMathLock_ = false;
};

}  // namespace numlib::testing
