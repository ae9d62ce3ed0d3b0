// The display steps of the solution.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assembly.h"
#include "engine/report.h"
#include "engine/run_fault.h"
#include "engine/solution.h"
#include "engine/window_calls.h"
#include "host/catalogue.h"
#include "host/messages.h"
#include "outside/numlib.h"
#include "plat/sync.h"
#include "plat/window.h"

namespace engine {
namespace {

[[gnu::cold, gnu::noinline]] bool MutexWaitFailed(RunContext& ctx) {
  ctx.s1 = kTextMutexWait;
  return false;
}

}  // namespace

bool WaitNumlibMutex(RunContext& ctx) {
  if (plat::WaitMutex(ctx.hMutex)) [[likely]] return true;
  return MutexWaitFailed(ctx);
}

namespace {

inline constexpr int64_t kParamVTa = 0;
inline constexpr int64_t kParamCurrentFactor = 2;
inline constexpr int64_t kParamNewton = 3;
inline constexpr int64_t kParamMaxPoints = 4;
inline constexpr int64_t kParamVPci = 5;
inline constexpr int64_t kParamJournal = 9;
inline constexpr int64_t kParamAuto = 10;
inline constexpr int64_t kParamSolver = 19;
inline constexpr double kLinearSolver = 2.0;
inline constexpr int kStepsPerDivision = 16;
// The share of a display step by which its end may lie below the end time
// and still reach it.
inline constexpr double kEndSlack = 1e-9;

std::u16string Decimal(int64_t value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

// to := the first to.Count() values of from; throws host::RangeError (as
// From.At would) when from holds fewer.
void CopyValues(TI& to, const TI& from) {
  const int64_t n = to.Count();
  if (n <= 0) return;
  if (from.Count() < n) from.At(n - 1);
  std::copy_n(from.Data, n, to.Data);
}

// Hands each ";"-ended text of a FuncCompo buffer to the report-line routine;
// a text after the last ";" counts as one more.
[[gnu::noinline]] void ReportTexts(RunContext& ctx, std::u16string_view s2) {
  while (!s2.empty()) {
    const std::size_t cut = s2.find(u';');
    ctx.s1 = std::u16string(s2.substr(0, cut));
    s2 = cut == std::u16string_view::npos ? std::u16string_view() : s2.substr(cut + 1);
    ReportLine(ctx);
  }
}

// A host array variable's data and count, read once for a pass: At checks
// an index against the count held here, and leaves the throw to the
// variable's own At (the variable is unchanged, so it throws the same).
template <class T>
class HeldArray {
 public:
  explicit HeldArray(const THostArray<T>& variable)
      : variable_(&variable), data_(variable.Data), count_(variable.Count()) {}
  T& At(int64_t i) const {
    if (static_cast<uint64_t>(i) >= static_cast<uint64_t>(count_)) [[unlikely]] return variable_->At(i);
    return data_[i];
  }
  // Element i, which the caller has checked against Count().
  T& Checked(int64_t i) const { return data_[i]; }
  int64_t Count() const { return count_; }
  // Asks for the byte at `offset` in element i ahead of its use. The address
  // is formed as a number, so that i may lie beyond the end (a prefetch
  // never faults); a prefetch under a test of i would not be emitted.
  void Prefetch(int64_t i, std::size_t offset) const {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(data_) +
                                                     static_cast<uintptr_t>(i) * sizeof(T) + offset));
  }

 private:
  const THostArray<T>* variable_;
  T* data_;
  int64_t count_;
};

// The arrays a pass reads and writes besides Ai. The numerical library is
// handed copies of their variables (in the block copy), so a call cannot move
// them; only a report, which runs host code, might, and they are read again
// after one.
struct PassArrays {
  explicit PassArrays(const RunContext& ctx)
      : gest(ctx.BlkPar.Gest),
        TX(ctx.TX),
        TV(ctx.TV),
        TP(ctx.TP),
        branchesHeld(std::min({TX.Count(), TV.Count(), TP.Count()})) {}
  HeldArray<TGest> gest;
  HeldArray<double> TX, TV, TP;
  // The branches that TX, TV and TP all hold: their checks need not be
  // made one by one below this.
  int64_t branchesHeld;
};

// Applies FuncCompo's Ok answer to branch k; false for an unknown answer.
// Ai is read from its variable, which the library was handed.
inline bool ApplyOk(RunContext& ctx, const PassArrays& a, int64_t k) {
  switch (ctx.Ok) {
    case 1:
      ctx.Ai.At(k) = a.TV.At(k);
      a.TX.At(k) = ctx.iq;
      return true;
    case 2:
      a.TP.At(k) = ctx.Ai.At(k);
      return true;
    case 3:
      a.TP.At(k) = a.TV.At(k);
      return true;
    case 4:
      return true;
    default:
      return false;
  }
}

// The run's FuncCompo buffer for one pass. A library writes its texts from
// the start of the buffer, zero-terminated, so clearing the units a text and
// its terminator took gives the same buffer as a fresh zeroed one, without
// rewriting all 10000 bytes before every call. The pass keeps the buffer
// clean between its calls: a text is cleared as soon as it has been
// reported, so that a call that left none (its terminator, the first unit,
// still zero) needs nothing done before the next. A pass that ends with a
// text still in the buffer leaves the count of its units in the run's
// AnoUsed, and the next pass clears them first.
class FuncTextBuffer {
 public:
  explicit FuncTextBuffer(RunContext& ctx) : ctx_(ctx) {
    if (ctx.Ano.size() != static_cast<std::size_t>(kFuncTextUnits)) {
      ctx.Ano.assign(kFuncTextUnits, u'\0');
      ctx.AnoUsed = 0;
    }
    data_ = ctx.Ano.data();
    used_ = ctx.AnoUsed;
    Clear();
  }
  ~FuncTextBuffer() { ctx_.AnoUsed = used_; }
  FuncTextBuffer(const FuncTextBuffer&) = delete;
  FuncTextBuffer& operator=(const FuncTextBuffer&) = delete;

  // The buffer, holding an empty text between the calls of the pass.
  char16_t* Data() const { return data_; }
  // Whether the last call left a text.
  bool HasText() const { return data_[0] != u'\0'; }
  // The text the last call left (at most the buffer's size); the buffer
  // holds it until Clear().
  std::u16string_view Text() {
    const std::u16string_view all(data_, static_cast<std::size_t>(kFuncTextUnits));
    const std::size_t len = std::min(all.find(u'\0'), all.size());
    used_ = std::min(len + 1, all.size());
    return all.substr(0, len);
  }
  // Empties the buffer again after a text.
  void Clear() {
    std::fill_n(data_, used_, u'\0');
    used_ = 0;
  }

 private:
  RunContext& ctx_;
  char16_t* data_;
  std::size_t used_;
};

[[gnu::cold, gnu::noinline]] Flow CallFailed(RunContext& ctx, std::span<const RComposant> records,
                                              std::size_t i, uint16_t operation) {
  ctx.s1 = host::Lookup(kMsgCalCompo) + Decimal(operation) + u"-" + Decimal(records[i].RComposant);
  return Flow::Report;
}

[[gnu::cold, gnu::noinline]] Flow UnknownOk(RunContext& ctx) {
  ctx.s1 = host::Lookup(kMsgReturnOk) + Decimal(ctx.Ok);
  return Flow::Report;
}

// How many records ahead a pass asks for the records' TGest entries.
inline constexpr int64_t kGestAhead = 4;

// One FuncCompo pass (operation 5 or 6) over the branches.
template <uint16_t operation>
Flow FuncCompoPass(RunContext& ctx, TFuncCompo funcCompo) {
  const std::span<RComposant> records = Records(ctx);
  const plat::MutexHandle mutex = ctx.hMutex;
  FuncTextBuffer text(ctx);
  char16_t* const ano = text.Data();
  PassArrays a(ctx);
  // The records whose TGest entry the block holds; the first beyond them
  // throws as the checked read would.
  std::size_t held = std::min(records.size(), static_cast<std::size_t>(a.gest.Count()));
  TBlockPar* const block = &ctx.BlkPar;
  TI* const Ai = &ctx.Ai;
  double* const iq = &ctx.iq;
  int16_t* const Ok = &ctx.Ok;
  // The operation of the calls; only this pass sets it.
  ctx.TypOp = operation;
  int64_t k = 0;
  for (std::size_t i = 0; i < held; ++i) {
    // One record's entry a call: on a large circuit they come from beyond
    // the nearer caches unless asked for ahead.
    a.gest.Prefetch(static_cast<int64_t>(i) + kGestAhead, offsetof(TGest, ZeroPot));
    if (a.gest.Checked(static_cast<int64_t>(i)).ZeroPot) continue;
    if (!plat::WaitMutex(mutex)) [[unlikely]] {
      MutexWaitFailed(ctx);
      return Flow::Report;
    }
    // The library gets a copy of the block, taken afresh for each call.
    TBlockPar copy;
    std::memcpy(&copy, block, sizeof copy);
    const Boolean err = funcCompo(&copy, operation, static_cast<int32_t>(i), Ai, iq, static_cast<int32_t>(k), 1, ano,
                                  kFuncTextUnits, Ok);
    plat::ReleaseMutex(mutex);
    // One test for the two unusual outcomes: a text, a failed call.
    if ((static_cast<unsigned>(err) | static_cast<unsigned>(ano[0])) != 0) [[unlikely]] {
      if (!text.HasText()) return CallFailed(ctx, records, i, operation);
      // Nothing touches the buffer while its texts are reported.
      const std::u16string_view s2 = text.Text();
      if constexpr (operation == kOpFirstPass) {
        // Texts that come with a failed call say why the run ends: they go
        // to the journal also from a sub-step before the display step's
        // last, whose texts are otherwise left out.
        if (err) ctx.state.ActivJournal = ctx.PtInter ? 1 : 0;
        ReportTexts(ctx, s2);
        if (err) return CallFailed(ctx, records, i, operation);
      } else {
        if (err) return CallFailed(ctx, records, i, operation);
        ReportTexts(ctx, s2);
      }
      text.Clear();
      a = PassArrays(ctx);
      held = std::min(records.size(), static_cast<std::size_t>(a.gest.Count()));
    }
    // The usual answers on branches every array holds; anything else as
    // ApplyOk checks it.
    const int16_t ok = *Ok;
    if (k < a.branchesHeld && ok == (operation == kOpFirstPass ? 4 : 2)) [[likely]] {
      if constexpr (operation == kOpFirstPass) {
        a.TX.Checked(k) = a.TV.Checked(k);
      } else {
        a.TP.Checked(k) = Ai->At(k);
      }
    } else {
      if constexpr (operation == kOpFirstPass) a.TX.At(k) = a.TV.At(k);
      if (!ApplyOk(ctx, a, k)) [[unlikely]] return UnknownOk(ctx);
    }
    ++k;
  }
  if (held < records.size()) a.gest.At(static_cast<int64_t>(held));
  return Flow::Continue;
}

}  // namespace


void FillBlock(RunContext& ctx) {
  TVarDll& st = ctx.state;
  TBlockPar& b = ctx.BlkPar;
  b.VPci = HostParam(ctx, kParamVPci);
  b.j = ctx.b;
  b.l = st.l;
  b.JNbrComposant = st.JNbrComposant;
  b.iB = st.iB;
  b.T = st.T;
  b.Dxt = st.Dxt;
  b.VTa = st.VTa;
  b.NumLg = host::CurrentLanguage();
  b.Pa = st.PA;
  b.PR = &ctx.PR;
  b.PD = st.PD;
  b.Parms = st.Parms;
  // The stop flag of this run's own worker (the state's PCalMesure while the
  // run is current); the numerical library only reads it.
  b.Termine = const_cast<Boolean*>(ctx.worker.StopFlagAddress());
}

Flow LinearStep(RunContext& ctx) {
  TBlockPar& b = ctx.BlkPar;
  b.Err = 1;
  FillBlock(ctx);
  b.auto_ = 0;
  if (!WaitNumlibMutex(ctx)) return Flow::Report;
  const TCalCirLin calCirLin = outside::GetCalCirLin();
  if (calCirLin == nullptr) {
    plat::ReleaseMutex(ctx.hMutex);
    return Flow::Quiet;
  }
  if (calCirLin(&b, -1, 0.0) == 0) b.Err = 0;
  plat::ReleaseMutex(ctx.hMutex);
  ctx.stepFailed = b.Err != 0;
  if (ctx.stepFailed) {
    // A failed solve shows no current, and the circuit goes on from the
    // last step that was solved, whose values TX and Ai still hold: the
    // library may have left anything in TV and AV, and zeros there would
    // discharge every capacitor and inductor of the circuit at once.
    CopyValues(ctx.TV, ctx.TX);
    CopyValues(ctx.AV, ctx.Ai);
    return Flow::Continue;
  }
  CopyValues(ctx.TX, ctx.TV);
  CopyValues(ctx.Ai, ctx.AV);
  return Flow::Continue;
}

Flow SubSteps(RunContext& ctx) {
  TVarDll& st = ctx.state;
  TBlockPar& b = ctx.BlkPar;
  ctx.i5 = 0;
  for (;;) {
    ctx.MaxPt = CeilToInteger(HostParam(ctx, kParamMaxPoints));
    st.auto_ = HostParam(ctx, kParamAuto) != 0 ? 1 : 0;
    for (int32_t n = 1; n <= st.Ni; ++n) {
      b.Preci = 0;
      b.Err = 0;
      FillBlock(ctx);
      b.Ni = n;
      b.auto_ = st.auto_;
      if (!WaitNumlibMutex(ctx)) return Flow::Report;
      const TNewton newton = outside::GetNewton();
      if (newton == nullptr) {
        plat::ReleaseMutex(ctx.hMutex);
        return Flow::Quiet;
      }
      if (newton(&b)) b.Err = 1;
      plat::ReleaseMutex(ctx.hMutex);
      if (!b.Err) break;
      if (ctx.StopRequested()) {
        ctx.s1.clear();
        return Flow::Report;
      }
    }
    if (b.Err) {
      // Not converged: restart the display step with a sub-step half as long.
      if (ctx.StopRequested()) {
        ctx.s1.clear();
        return Flow::Report;
      }
      if (st.iB > std::numeric_limits<int32_t>::max() / 2) ThrowOverflow(FaultSite::Other, -1);
      st.iB *= 2;
      if (st.iB > ctx.MaxPt) return FailMessage(ctx, kMsgPointsReached);
      ctx.i5 = 0;
      st.T = st.Dt / (kStepsPerDivision * static_cast<double>(st.iB));
      st.Dxt = st.Dxt2 - st.T * (st.iB - 1);
      CopyValues(ctx.TV, ctx.TVp);
      CopyValues(ctx.TP, ctx.VTp);
      CopyValues(ctx.TP2, ctx.VTp2);
      continue;
    }
    // Converged: only the last sub-step's texts go to the journal.
    st.ActivJournal = (ctx.i5 + 1 == st.iB) ? (ctx.PtInter ? 1 : 0) : 0;
    const TFuncCompo funcCompo = outside::GetFuncCompo();
    if (funcCompo == nullptr) return Flow::Quiet;
    Flow flow = FuncCompoPass<kOpFirstPass>(ctx, funcCompo);
    if (flow != Flow::Continue) return flow;
    flow = FuncCompoPass<kOpSecondPass>(ctx, funcCompo);
    if (flow != Flow::Continue) return flow;
    st.ActivJournal = ctx.PtInter ? 1 : 0;
    ++ctx.i5;
    st.Dxt += st.T;
    if (ctx.i5 < st.iB) continue;
    CopyValues(ctx.TVp, ctx.TV);
    CopyValues(ctx.VTp, ctx.TP);
    CopyValues(ctx.VTp2, ctx.TP2);
    return Flow::Continue;
  }
}

Flow OutputStep(RunContext& ctx) {
  TVarDll& st = ctx.state;
  if (ctx.StopRequested()) return Flow::Quiet;
  const RComposant& r = ctx.PR.At(st.JCompo);
  const int64_t branch = (r.RBorne[0].LienCode == 0 || r.RBorne[1].LienCode == 0) ? -1 : r.Indice;
  const float r1 = branch < 0 || ctx.stepFailed
                       ? 0.0f
                       : static_cast<float>(HostParam(ctx, kParamCurrentFactor) * ctx.Ai.At(branch));
  st.r1 = r1;
  plat::SendMessage(ctx.window, host::kMsgAffMesTd, host::CurrentToWParam(r1), 0);
  ctx.stepStart = st.Dxt2;
  const double step = st.Dt / kStepsPerDivision;
  st.Dxt2 = ctx.stepBase + static_cast<double>(++ctx.stepsFromBase) * step;
  st.Dxt = st.Dxt2;
  // The end time is reached also when the end of the step lies below it by
  // rounding alone (a billionth of the step), so that whether the last step
  // is made does not depend on how its end rounds.
  if (st.Dxt2 >= st.Dft - step * kEndSlack) {
    const std::u16string standardEnd = host::Lookup(kMsgStandardEnd);
    OnWindow(ctx, [&](TRunWindow& w) { w.SetStatusPanel(0, standardEnd); });
    return FailMessage(ctx, kMsgTimeReached);
  }
  return Flow::Continue;
}

Flow DisplaySteps(RunContext& ctx) {
  TVarDll& st = ctx.state;
  for (;;) {
    if (ctx.StopRequested()) return Flow::Quiet;
    const double dtBefore = st.Dt;
    plat::SendMessage(ctx.window, host::kMsgAffLedMe, 0, 0);
    if (!(st.Dt == dtBefore)) {
      // The window changed the time base: this display step still starts
      // where the last one ended, and lasts one sixteenth of the new
      // division, so the circuit goes on from where it is. (Dxt2 was set
      // ahead with the old step; left so, the sub-step would not start at
      // the end of the last one, and would start at time 0, which the
      // numerical library takes for the first step of a run, when the new
      // step is n times the old at display step n.)
      ctx.stepBase = ctx.stepStart;
      ctx.stepsFromBase = 1;
      st.Dxt2 = ctx.stepBase + st.Dt / kStepsPerDivision;
      st.Dxt = st.Dxt2;
    }
    st.VTa = HostParam(ctx, kParamVTa);
    st.Ni = CeilToInteger(HostParam(ctx, kParamNewton));
    st.ActivJournal = HostParam(ctx, kParamJournal) == 1.0 ? 1 : 0;
    ctx.PtInter = st.ActivJournal != 0;
    st.iB = 1;
    st.T = st.Dt / kStepsPerDivision;
    ctx.stepFailed = false;
    Flow flow = HostParam(ctx, kParamSolver) == kLinearSolver ? LinearStep(ctx) : SubSteps(ctx);
    if (flow != Flow::Continue) return flow;
    flow = OutputStep(ctx);
    if (flow != Flow::Continue) return flow;
  }
}

}  // namespace engine
