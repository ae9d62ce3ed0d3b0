/*
 * Plays the part of the host engine for small circuits and supplies their devices. The Add methods
 * collect branches, Build turns them once into records, incidence and mesh matrices and a
 * parameter block, and each step then calls the library on that block. The library calls back into
 * TestCalCompo, which answers with the linear equation of one branch at the present time and
 * state. StepNewton repeats and subdivides until the solution converges and passes it through
 * Accept, while StepLinear makes one call and copies the result itself. The working arrays carry
 * the state from step to step.
 */
#include "numlib/tests/support/test_circuit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "numlib/src/numlib_api.h"
#include "plat/sync.h"

namespace numlib::testing {
namespace {

// Element kinds of the test devices, kept in RDonne[0] of their records.
enum Kind { kResistor = 1, kCapacitor, kInductor, kVoltage, kCurrent, kDiode, kCccs };
constexpr uint32_t kTestCode = 0x7E570001;
// A small conductance across the junction keeps its slope above zero in reverse bias, where the
// exponential vanishes.
constexpr double kDiodeGmin = 1e-12;
// Limits the exponent so that a wild trial voltage during the iteration cannot overflow exp().
constexpr double kMaxExponent = 80.0;
constexpr int32_t kTextUnits = 5000;  // FuncCompo's text buffer

// Reverses the packing of the source Add methods: the kind in RDonne[1], the seven parameters in
// RDonne[2] to RDonne[8].
Waveform WaveformOf(const RComposant& r) {
  Waveform w;
  w.kind = static_cast<Waveform::Kind>(static_cast<int>(r.RDonne[1]));
  for (int k = 0; k < 7; ++k) w.p[k] = r.RDonne[2 + k];
  return w;
}

DiodeModel DiodeOf(const RComposant& r) { return DiodeModel{r.RDonne[1], r.RDonne[2], r.RDonne[3], r.RDonne[4]}; }

// Diode current and its derivative at junction voltage vj.
void DiodeAt(const DiodeModel& d, double vj, double& current, double& conductance) {
  const double nvt = d.n * kThermalVoltage;
  const double e = std::exp(std::min(vj / nvt, kMaxExponent));
  current = d.is * (e - 1.0) + kDiodeGmin * vj;
  conductance = d.is * e / nvt + kDiodeGmin;
  if (d.bv > 0.0) {
    // Breakdown is a second exponential that grows as vj falls below -bv. At vj = -bv the exponent
    // is 0 and it adds -is to the current.
    const double eb = std::exp(std::min(-(vj + d.bv) / nvt, kMaxExponent));
    current -= d.is * eb;
    conductance += d.is * eb / nvt;
  }
}

// Whether TestCalCompo answers the corner operation, whether it describes
// the equations of its resistors, capacitors and inductors, and how many
// load answers it gave.
std::atomic<bool> answerCorners{true};
// These switches and the counter belong to the process, so they affect circuits on other threads
// too.
std::atomic<bool> describeFixed{true};
std::atomic<int64_t> loads{0};

// The devices of the tests, answering the CalCompo protocol.
extern "C" Boolean TestCalCompo(uint16_t Op, PTAc* /*A*/, PTRc* R, uint16_t /*NumLg*/, TabDll* /*TBDll*/,
                                int32_t i, TI* /*Ai*/, TI* Vi, double* /*iq*/, TI* Vm, int32_t i1, TI* Par,
                                TI* /*Par2*/, double Dxt, double /*Ta*/, double /*T*/, Boolean /*Def*/,
                                char16_t* Ano, int32_t N, TA* TY, int16_t* Ok, PTPa* /*Parm*/,
                                int32_t /*iB*/) {
  // An exception ends here as a return of 0 and does not travel through the library that made the
  // call.
  try {
    const RComposant& r = R->At(i);
    // Entry 0 of TY receives the answer, entry 1 brings the integration coefficients and the
    // junction voltage.
    TI& out = TY->At(0);
    const TI& in = TY->At(1);
    const double c0 = in.At(0), c1 = in.At(1), c2 = in.At(2);
    const double vn = Vm->At(i1), in0 = Par->At(i1);
    const bool timeZero = Op == 2;
    const int kind = static_cast<int>(r.RDonne[0]);
    // A Norton answer means i = g * v + j and is marked by *Ok = 1.
    auto norton = [&](double g, double j) { *Ok = 1; out.At(0) = g; out.At(1) = j; };
    // A Thevenin answer means v = rr * i + e and is marked by *Ok = 2, which allows rr = 0 for an
    // ideal voltage source.
    auto thevenin = [&](double rr, double e) { *Ok = 2; out.At(0) = rr; out.At(1) = e; };
    switch (Op) {
      case 1:
        if (kind != kDiode) out.At(9) = 1.0;  // nothing to do on accept
        // The count is checked because a shorter answer array has no entries 10 and 11.
        if (describeFixed.load() && out.Count() > 11) {
          // Sources and diodes report 0 because their equations change with time or voltage; a
          // capacitor or inductor also hands over its value in entry 11.
          const int fixed = kind == kResistor || kind == kCccs ? 1 : kind == kCapacitor ? 2 : kind == kInductor ? 3 : 0;
          out.At(10) = fixed;
          out.At(11) = fixed >= 2 ? r.RDonne[1] : 0.0;
        }
        if (kind == kDiode) {
          const DiodeModel d = DiodeOf(r);
          out.At(5) = d.n * kThermalVoltage;
          out.At(6) = d.is;
          out.At(7) = d.rs;
          out.At(8) = d.bv;
        }
        return 1;
      case 2:
      case 3:
        if (Op == 3) loads.fetch_add(1, std::memory_order_relaxed);
        switch (kind) {
          case kResistor: thevenin(r.RDonne[1], 0.0); break;
          case kCapacitor:
            // At time zero the capacitor is a voltage source of its initial voltage. Later its
            // history enters through c1 and c2: coefficients 2/h, -2/h and -1, for example, make
            // this the trapezoidal rule.
            if (timeZero) thevenin(0.0, r.RDonne[2]);
            else norton(c0 * r.RDonne[1], c1 * r.RDonne[1] * vn + c2 * in0);
            break;
          case kInductor:
            // The dual of the capacitor: a current source of the initial current at time zero,
            // then a resistance c0 * L with a history voltage.
            if (timeZero) norton(0.0, r.RDonne[2]);
            else thevenin(c0 * r.RDonne[1], c1 * r.RDonne[1] * in0 + c2 * vn);
            break;
          case kVoltage: thevenin(0.0, WaveformOf(r).At(Dxt)); break;
          case kCurrent: norton(0.0, WaveformOf(r).At(Dxt)); break;
          case kDiode: {
            const DiodeModel d = DiodeOf(r);
            // The tangent is taken at the junction voltage from the input, not at the branch
            // voltage, which includes the drop across rs.
            const double vj = in.At(4);
            double id = 0, g = 0;
            DiodeAt(d, vj, id, g);
            // Eliminates rs from the tangent i = id + g * (v - rs * i - vj). With g = 0.08, rs =
            // 0.5, id = 2 mA and vj = 0.7 this gives a conductance of 0.08 / 1.04 = 0.0769 and a
            // source of -0.054 / 1.04 = -0.0519.
            norton(g / (1.0 + g * d.rs), (id - g * vj) / (1.0 + g * d.rs));
            out.At(4) = 1.0;
            break;
          }
          case kCccs:
            // The branch has no equation of its own beyond zero current; the gain and the
            // controlling record go out in entries 2 and 3.
            norton(0.0, 0.0);
            out.At(2) = r.RDonne[1];
            out.At(3) = r.RDonne[2];
            break;
          default: return 0;
        }
        return 1;
      case 5:
        if ((kind == kVoltage || kind == kCurrent) && answerCorners.load()) {
          const double c = WaveformOf(r).NextCorner(Dxt);
          // Without a further corner, as for a DC source, *Ok and the answer stay as they came.
          if (std::isfinite(c)) {
            *Ok = 1;
            out.At(0) = c;
          }
        }
        return 1;
      case 4:
        if (kind == kDiode && Ano != nullptr && N > 1) {
          const DiodeModel d = DiodeOf(r);
          if (d.bv > 0.0 && Vi->At(i1) < -d.bv) {
            const std::u16string text = u"Diode in breakdown;";
            // The text is 19 units long and needs N of at least 20 for its terminator; otherwise
            // the buffer is left alone.
            if (static_cast<int32_t>(text.size()) < N) {
              text.copy(Ano, text.size());
              Ano[text.size()] = u'\0';
            }
          }
        }
        return 1;
      default: return 1;
    }
  } catch (...) {
    return 0;
  }
}

// Holds the library's mutex for the scope when asked to.
class MaybeLocked {
 public:
  explicit MaybeLocked(bool use) : handle_(use ? MathLockHandle() : 0) {
    if (handle_ != 0) plat::WaitMutex(handle_);
  }
  ~MaybeLocked() {
    if (handle_ != 0) plat::ReleaseMutex(handle_);
  }
  MaybeLocked(const MaybeLocked&) = delete;
  MaybeLocked& operator=(const MaybeLocked&) = delete;

 private:
  // Zero means that nothing was taken, so the destructor has nothing to release.
  plat::MutexHandle handle_;
};

template <class T>
void Free(THostArray<T>& a) {
  host::FreeHostArray(a);
}

// The target must be at least as long as the source; neither array is resized.
void Copy(const TI& from, TI& to) {
  for (int64_t k = 0; k < from.Count(); ++k) to.At(k) = from.At(k);
}

}  // namespace

Waveform Waveform::Dc(double v) {
  Waveform w;
  w.kind = kDc;
  w.p[0] = v;
  return w;
}

Waveform Waveform::Pulse(double v1, double v2, double td, double tr, double tf, double pw, double per) {
  Waveform w;
  w.kind = kPulse;
  const double p[7] = {v1, v2, td, tr, tf, pw, per};
  for (int k = 0; k < 7; ++k) w.p[k] = p[k];
  return w;
}

Waveform Waveform::Sin(double vo, double va, double freq, double td, double theta) {
  Waveform w;
  w.kind = kSin;
  const double p[7] = {vo, va, freq, td, theta, 0, 0};
  for (int k = 0; k < 7; ++k) w.p[k] = p[k];
  return w;
}

double Waveform::At(double t) const {
  switch (kind) {
    case kDc: return p[0];
    case kPulse: {
      const double v1 = p[0], v2 = p[1], td = p[2], tr = p[3], tf = p[4], pw = p[5], per = p[6];
      if (t < td) return v1;
      double tt = t - td;
      // Folds the time into one period; a period of 0 leaves a single pulse. PULSE(0 5 100u 1n 1n
      // 20u 1m) at 1.11 ms gives tt = 10 us, which is on the top, so 5.
      if (per > 0.0) tt = std::fmod(tt, per);
      // With tr = 0 this test cannot hold, so the division by tr is not reached; the same goes for
      // tf below.
      if (tt < tr) return v1 + (v2 - v1) * tt / tr;
      if (tt < tr + pw) return v2;
      if (tt < tr + pw + tf) return v2 + (v1 - v2) * (tt - tr - pw) / tf;
      return v1;
    }
    case kSin: {
      const double vo = p[0], va = p[1], f = p[2], td = p[3], theta = p[4];
      if (t < td) return vo;
      return vo + va * std::sin(2.0 * std::numbers::pi * f * (t - td)) * std::exp(-(t - td) * theta);
    }
  }
  return 0.0;
}

double Waveform::NextCorner(double t) const {
  double best = INFINITY;
  auto consider = [&](double c) {
    // The comparison is strict, so asking again at a corner returns the following one.
    if (c > t && c < best) best = c;
  };
  switch (kind) {
    case kDc: break;
    case kPulse: {
      const double td = p[2], tr = p[3], tf = p[4], pw = p[5], per = p[6];
      // Starts one period before the current one and looks at three, which covers rounding at a
      // period's boundary. For td = 100 us, per = 1 ms and t = 2.15 ms it looks at the pulses from
      // 1.1, 2.1 and 3.1 ms and returns 3.1 ms.
      const double first = per > 0.0 && t > td ? std::max(0.0, std::floor((t - td) / per) - 1.0) : 0.0;
      for (double m = first; m < first + 3.0; m += 1.0) {
        const double base = td + (per > 0.0 ? m * per : 0.0);
        for (double o : {0.0, tr, tr + pw, tr + pw + tf}) consider(base + o);
        if (!(per > 0.0)) break;
      }
      break;
    }
    case kSin:
      // A sine is smooth except where its delay ends.
      if (p[3] > 0.0) consider(p[3]);
      break;
  }
  return best;
}

void TestCircuit::AnswerCorners(bool answer) { answerCorners.store(answer); }
void TestCircuit::DescribeFixedEquations(bool describe) { describeFixed.store(describe); }
int64_t TestCircuit::LoadAnswers() { return loads.load(); }

double DiodeCurrent(const DiodeModel& d, double vj) {
  double i = 0, g = 0;
  DiodeAt(d, vj, i, g);
  return i;
}

TestCircuit::TestCircuit() = default;

TestCircuit::~TestCircuit() {
  // The inner arrays go first, since they are reached through the outer ones.
  for (int64_t k = 0; k < incidence_.Count(); ++k) Free(incidence_.At(k));
  for (int64_t k = 0; k < mesh_.Count(); ++k) Free(mesh_.At(k));
  Free(incidence_);
  Free(mesh_);
  for (TI* a : {&tv_, &tvj_, &tx_, &ai_, &av_, &avj_, &tp_, &tvp_, &vtp_, &tp2_, &vtp2_}) Free(*a);
  Free(records_);
  Free(tadr_);
  Free(gest_);
  Free(components_);
  Free(parameters_);
  Free(libraries_);
}

// Returns the branch index that Current, Voltage and the control of a controlled source expect.
// Entries of data that the caller leaves out are zero.
int TestCircuit::Add(int a, int b, const double (&data)[10]) {
  if (a < 0 || b < 0 || a == b) throw std::invalid_argument("bad branch ends");
  from_.push_back(a);
  to_.push_back(b);
  data_.emplace_back(std::begin(data), std::end(data));
  vertices_ = std::max({vertices_, a + 1, b + 1});
  return static_cast<int>(from_.size()) - 1;
}

int TestCircuit::AddResistor(int a, int b, double ohms) { return Add(a, b, {kResistor, ohms}); }
int TestCircuit::AddCapacitor(int a, int b, double f, double v0) { return Add(a, b, {kCapacitor, f, v0}); }
int TestCircuit::AddInductor(int a, int b, double h, double i0) { return Add(a, b, {kInductor, h, i0}); }
int TestCircuit::AddVoltageSource(int a, int b, const Waveform& w) {
  return Add(a, b, {kVoltage, double(w.kind), w.p[0], w.p[1], w.p[2], w.p[3], w.p[4], w.p[5], w.p[6]});
}
int TestCircuit::AddCurrentSource(int a, int b, const Waveform& w) {
  return Add(a, b, {kCurrent, double(w.kind), w.p[0], w.p[1], w.p[2], w.p[3], w.p[4], w.p[5], w.p[6]});
}
int TestCircuit::AddDiode(int a, int b, const DiodeModel& d) { return Add(a, b, {kDiode, d.is, d.n, d.rs, d.bv}); }
// Record index = branch index + 1 (record 0 is a ground that takes no part).
int TestCircuit::AddCccs(int a, int b, double gain, int control) {
  return Add(a, b, {kCccs, gain, double(control + 1)});
}

void TestCircuit::Build() {
  const int nb = static_cast<int>(from_.size());
  const int records = nb + 1;
  host::ResizeHostArray(records_, records);
  RComposant& ground = records_.At(0);
  ground.RComposant = host::kGroundCode;
  ground.RNbBorn = 1;
  // The negative index makes Accept pass over this record.
  ground.Indice = -1;
  for (int k = 0; k < nb; ++k) {
    RComposant& r = records_.At(k + 1);
    r.RComposant = kTestCode;
    r.RNumCompo = static_cast<uint16_t>(data_[k][0]);
    r.AffiCompo = k + 1;
    r.RangCompo = static_cast<uint16_t>(k + 2);
    r.RNbBorn = 2;
    r.Indice = static_cast<int16_t>(k);
    for (int e = 0; e < 10; ++e) r.RDonne[e] = data_[k][e];
  }
  // One vertex is the reference, so l node equations and nb - l meshes remain: a series loop of
  // four branches on nodes 0 to 3 has l = 3 and one mesh. Node numbers must have no gaps, because
  // an unused one would still be counted.
  const int l = vertices_ - 1;
  host::ResizeHostArray(incidence_, nb);
  host::ResizeHostArray(mesh_, nb);
  for (int k = 0; k < nb; ++k) {
    host::ResizeHostArray(incidence_.At(k), l + 1);
    incidence_.At(k).At(from_[k]) = -1.0;
    incidence_.At(k).At(to_[k]) = 1.0;
    host::ResizeHostArray(mesh_.At(k), nb - l);
  }
  // The call takes last indices, not counts, hence the - 1 in each argument.
  if (CycMatCall(&incidence_, nb - 1, l - 1, &mesh_, nb - 1 - l) != 0)
    throw std::runtime_error("the test circuit has no mesh matrix");
  for (TI* a : {&tv_, &tvj_, &tx_, &ai_, &av_, &avj_, &tp_, &tvp_, &vtp_}) host::ResizeHostArray(*a, nb);
  // These two are sized by record, ground included, unlike the arrays above, which are sized by
  // branch.
  host::ResizeHostArray(tp2_, records);
  host::ResizeHostArray(vtp2_, records);
  host::ResizeHostArray(tadr_, nb);
  for (int k = 0; k < nb; ++k) tadr_.At(k) = &TestCalCompo;
  host::ResizeHostArray(gest_, records);
  host::ResizeHostArray(components_, records);
  // Branch k belongs to the placed component "B<k+1>".
  for (int k = 0; k < nb; ++k) {
    host::SetFieldText(components_.At(k + 1).RTypCompo, u"B");
    components_.At(k + 1).RangCompo = static_cast<uint16_t>(k + 1);
  }
  host::ResizeHostArray(parameters_, 20);
  block_ = TBlockPar{};
  block_.j = nb - 1;
  block_.l = l;
  block_.JNbrComposant = static_cast<uint16_t>(records - 1);
  block_.NumLg = 9;
  // The block points into this object's own members, so it is valid only while the circuit stays
  // where it was built.
  block_.Pa = &components_;
  block_.PR = &records_;
  block_.A = &incidence_;
  block_.C = &mesh_;
  block_.PD = &libraries_;
  block_.Parms = &parameters_;
  block_.Termine = &stop_;
  FillBlock();
}

void TestCircuit::FillBlock() {
  block_.Par = tp_;
  block_.Par2 = tp2_;
  block_.Vm = tv_;
  block_.Vj = tvj_;
  block_.Am = av_;
  block_.Aj = avj_;
  block_.TAdr = tadr_;
  block_.Gest = gest_;
}

// Finishes a converged sub-step in two passes over the records: operation 5 runs for every branch
// before operation 6 starts. A failure returns at once and leaves the branches already handled as
// they are.
bool TestCircuit::Accept() {
  for (uint16_t op : {uint16_t{5}, uint16_t{6}}) {
    int k = 0;
    for (int64_t i = 0; i < records_.Count(); ++i) {
      // Skipping the ground without advancing k keeps k the branch index while i is the record
      // index.
      if (records_.At(i).Indice < 0) continue;
      // Each call gets its own copy, so changes to the block's plain fields do not reach the next
      // call.
      TBlockPar copy = block_;
      // A fresh buffer holding an empty text, as the engine hands over.
      std::unique_ptr<char16_t[]> text(new char16_t[kTextUnits]);
      text[0] = u'\0';
      double iq = 0;
      int16_t ok = 0;
      Boolean err = 1;
      {
        MaybeLocked lock(useMathLock_);
        err = FuncCompoCall(&copy, op, static_cast<int32_t>(i), &ai_, &iq, k, 1, text.get(), kTextUnits, &ok);
      }
      // Collected before the error check, so the text of a failing call is kept too.
      reports_ += std::u16string(text.get());
      if (err) return false;
      if (op == 5) tx_.At(k) = tv_.At(k);
      // ok selects the copies to make for this branch: 1 fills ai_ and tx_, 2 and 3 store ai_ or
      // tv_ in tp_, 4 needs nothing more, and anything else fails the step.
      switch (ok) {
        case 1: ai_.At(k) = tv_.At(k); tx_.At(k) = iq; break;
        case 2: tp_.At(k) = ai_.At(k); break;
        case 3: tp_.At(k) = tv_.At(k); break;
        case 4: break;
        default: return false;
      }
      ++k;
    }
  }
  return true;
}

// Advances by h in iB equal sub-steps, starting with one and doubling the number whenever a
// sub-step does not converge. On failure it returns false with time_ unchanged, but the working
// arrays keep the last attempt.
bool TestCircuit::StepNewton(double h, int newtonIterations, int maxSubSteps) {
  auto keep = [](const TI& a, std::vector<double>& to) { to.assign(a.Data, a.Data + a.Count()); };
  // Besides the saved arrays, the start of the step is kept aside for RewindDisplayStep, because
  // the saved arrays are overwritten on success.
  keep(tvp_, startTv_);
  keep(vtp_, startTp_);
  keep(vtp2_, startTp2_);
  const double dxt2 = time_ + h;
  int iB = 1;
  double t = h;
  double dxt = dxt2;
  int done = 0;
  block_.auto_ = 1;
  while (done < iB) {
    bool converged = false;
    for (int n = 1; n <= newtonIterations; ++n) {
      block_.Preci = 0;
      block_.Err = 0;
      block_.Ni = n;
      block_.iB = iB;
      block_.T = t;
      block_.Dxt = dxt;
      {
        MaybeLocked lock(useMathLock_);
        // A failed call counts like a missing convergence, so both lead to another iteration and
        // then to smaller sub-steps.
        if (NewtonCall(&block_)) block_.Err = 1;
      }
      if (!block_.Err) {
        converged = true;
        break;
      }
    }
    if (!converged) {
      iB *= 2;
      if (iB > maxSubSteps) return false;
      done = 0;
      t = h / iB;
      // dxt is the end time of the first sub-step. From time 0 with h = 8 us, two sub-steps give t
      // = 4 us and end at 4 and 8 us.
      dxt = dxt2 - t * (iB - 1);
      // Sub-steps already accepted have moved the state, so the retry must begin from the values
      // at the start of the display step.
      Copy(tvp_, tv_);
      Copy(vtp_, tp_);
      Copy(vtp2_, tp2_);
      continue;
    }
    if (!Accept()) return false;
    ++done;
    dxt += t;
  }
  // Commits the new state once the last sub-step is accepted.
  Copy(tv_, tvp_);
  Copy(tp_, vtp_);
  Copy(tp2_, vtp2_);
  time_ = dxt2;
  lastSubSteps_ = iB;
  return true;
}

bool TestCircuit::StepLinear(double h) {
  // Err starts as set, so a step counts as good only when the call returns 0.
  block_.Err = 1;
  block_.auto_ = 0;
  block_.iB = 1;
  block_.T = h;
  block_.Dxt = time_ + h;
  {
    MaybeLocked lock(useMathLock_);
    if (CalCirLinCall(&block_, -1, 0.0) == 0) block_.Err = 0;
  }
  const bool ok = block_.Err == 0;
  for (int64_t k = 0; k < tv_.Count(); ++k) {
    // A failed step reads as zero everywhere, and time_ still moves on below, unlike in
    // StepNewton.
    if (!ok) {
      tv_.At(k) = 0;
      av_.At(k) = 0;
    }
    tx_.At(k) = tv_.At(k);
    ai_.At(k) = av_.At(k);
  }
  time_ += h;
  lastSubSteps_ = 1;
  return ok;
}

double TestCircuit::Current(int branch) const { return ai_.At(branch); }
double TestCircuit::Voltage(int branch) const { return tv_.At(branch); }

// Overwrites arrays that are not the stored history, so a later step whose result changes must
// have read leftovers from them.
void TestCircuit::ScrambleWorkingArrays() {
  for (int64_t k = 0; k < tvj_.Count(); ++k) {
    tvj_.At(k) = 1e3 * double(k + 1);
    avj_.At(k) = -7.0 * double(k + 1);
    av_.At(k) = 42.0;
  }
}

// Undoes one StepNewton of the same h; there is a single saved start, so a second call moves time_
// back without an older state. Current still shows the undone step until the next one, because ai_
// is not restored.
void TestCircuit::RewindDisplayStep(double h) {
  auto restore = [](const std::vector<double>& from, TI& a, TI& saved) {
    for (std::size_t k = 0; k < from.size(); ++k) a.At(static_cast<int64_t>(k)) = saved.At(static_cast<int64_t>(k)) = from[k];
  };
  restore(startTv_, tv_, tvp_);
  restore(startTp_, tp_, vtp_);
  restore(startTp2_, tp2_, vtp2_);
  time_ -= h;
}

}  // namespace numlib::testing
