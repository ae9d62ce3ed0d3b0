#include "numlib/src/numlib_api.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "numlib/src/accept_call.h"
#include "numlib/src/engineering_text.h"
#include "numlib/src/incidence_row.h"
#include "numlib/src/loop_matrix.h"
#include "numlib/src/run_context.h"
#include "plat/sync.h"

namespace numlib {
namespace {

constexpr char16_t kTimeZeroReport[] = u"No consistent state found at time 0: the run starts from the initial conditions;";

// The solver's shared data, guarded by MathLock itself. The engine holds
// MathLock around every call, so taking it again here is a re-entry, which
// costs no atomic read-modify-write (a call per branch and step in the
// accept passes); any other caller is serialised with the engines by the
// same lock. Only when no MathLock could be made does a mutex of the
// library's own stand in (then no caller can hold MathLock).
// The failed display steps of one run in the linear mode. The engine shows 0
// for such a step and goes on, so the host learns of them only from these
// notes (TakeRunNotesCall).
struct LinearFailures {
  const TBlockPar* block = nullptr;  // the run's parameter block
  int64_t steps = 0;                 // display steps that failed
  double firstTime = 0.0;            // end time of the first of them, in seconds
  std::u16string firstCause;         // what made the first one fail
};
// Runs noted at most until the host takes the notes: a host that never
// takes them keeps a bounded list.
constexpr std::size_t kNotedRuns = 16;

struct Shared {
  std::mutex fallback;
  RunRegistry registry;
  std::vector<LinearFailures> linearFailures;
};
// Never destroyed: when a host quits with an instrument on, a worker may still
// be inside the library while the process runs its exit handlers, and must
// not find the registry freed under it.
[[gnu::always_inline]] inline Shared& TheShared() {
  static Shared* const shared = new Shared;
  return *shared;
}

// MathLock, made on first use; 0 when no mutex could be made.
[[gnu::always_inline]] inline plat::MutexHandle LockHandle() noexcept {
  try {
    static const plat::MutexHandle handle = plat::CreateMutex();
    return handle;
  } catch (...) {
    return 0;
  }
}

// [any thread, under MathLock] Makes the registry and MathLock known to the
// accept calls' quick path.
void Publish(Shared& shared) {
  if (quickAccess.registry.load(std::memory_order_relaxed) != nullptr) return;
  const plat::MutexHandle lock = LockHandle();
  if (lock == 0) return;
  quickAccess.lock = lock;
  quickAccess.registry.store(&shared.registry, std::memory_order_release);
}

// [any thread] Holds the shared data for the lifetime of the guard; Held()
// is false when MathLock could not be waited for (closed): the call must not
// touch the data then.
class SharedAccess {
 public:
  [[gnu::always_inline]] explicit SharedAccess(Shared& shared) : handle_(LockHandle()) {
    if (handle_ == 0) [[unlikely]] {
      fallback_ = &shared.fallback;
      fallback_->lock();
    } else if (!plat::WaitMutex(handle_)) [[unlikely]] {
      handle_ = 0;
    }
  }
  [[gnu::always_inline]] ~SharedAccess() {
    if (handle_ != 0) [[likely]] {
      plat::ReleaseMutex(handle_);
    } else if (fallback_ != nullptr) {
      fallback_->unlock();
    }
  }
  SharedAccess(const SharedAccess&) = delete;
  SharedAccess& operator=(const SharedAccess&) = delete;
  bool Held() const { return handle_ != 0 || fallback_ != nullptr; }

 private:
  plat::MutexHandle handle_;
  std::mutex* fallback_ = nullptr;
};

// The engine's step as the block gives it. The display step is the engine's
// sub-step times its number of sub-steps per display step.
CallSettings SettingsOf(const TBlockPar& block) {
  CallSettings s;
  s.timeEnd = block.Dxt;
  s.length = block.T;
  s.displayStep = block.T * static_cast<double>(block.iB > 0 ? block.iB : 1);
  s.reltol = RelativeTolerance(block.VPci);
  s.stop = block.Termine;
  return s;
}

std::u16string Decimal(long long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The designator of record r ("V1"), or "record r" when the block holds no
// placed component for it.
std::u16string RecordName(const TBlockPar& block, int r) {
  std::u16string fallback = u"record " + Decimal(r);
  if (block.PR == nullptr || block.Pa == nullptr || r < 0 || r >= block.PR->Count()) return fallback;
  const int32_t c = block.PR->Data[r].AffiCompo;
  if (c < 0 || c >= block.Pa->Count()) return fallback;
  const AComposant& a = block.Pa->Data[c];
  return std::u16string(host::FieldText(a.RTypCompo)) + Decimal(a.RangCompo);
}

// "a", "a and b", "a, b and c".
std::u16string Listed(const std::vector<std::u16string>& names) {
  std::u16string out;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) out += n + 1 == names.size() ? u" and " : u", ";
    out += names[n];
  }
  return out;
}

// At most this many names in each list of the report (then "N more"), so
// that a large circuit's report still fits the text buffer of the pass,
// which takes whole texts only.
constexpr std::size_t kNamesListed = 5;

// Adds `name` to `names` unless it is there; counts the ones past the limit.
void AddName(std::vector<std::u16string>& names, std::size_t& more, std::u16string name) {
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  if (names.size() < kNamesListed) {
    names.push_back(std::move(name));
  } else {
    ++more;
  }
}

// "a, b and 3 more" (`what` after the count: "more", "more vertices").
std::u16string ListedWithMore(std::vector<std::u16string> names, std::size_t more, std::u16string_view what) {
  if (more > 0) names.push_back(Decimal(static_cast<long long>(more)) + u" " + std::u16string(what));
  return Listed(names);
}

// "vertex 3 (at D1, D2 and VIns1)": a vertex with the components whose
// branches end at it, which is how a user finds it in the circuit.
std::u16string VertexName(const RunContext& c, const TBlockPar& block, int v) {
  std::vector<std::u16string> names;
  std::size_t more = 0;
  const std::vector<BranchEnds>& ends = c.core.Ends();
  for (std::size_t k = 0; k < ends.size() && k < c.recordOf.size(); ++k)
    if (ends[k].from == v || ends[k].to == v) AddName(names, more, RecordName(block, c.recordOf[k]));
  const std::u16string vertex = u"vertex " + Decimal(v);
  return names.empty() ? vertex : vertex + u" (at " + ListedWithMore(std::move(names), more, u"more") + u")";
}

// What the equations of a step without a unique solution leave
// undetermined: "the circuit does not fix the voltage of vertex 3 (...)".
std::u16string NoSolutionCause(const RunContext& c, const TBlockPar& block) {
  const Undetermined& u = c.core.LastUndetermined();
  std::vector<std::u16string> parts;
  std::vector<std::u16string> currents, voltages;
  std::size_t moreCurrents = 0, moreVoltages = 0;
  for (int k : u.branches)
    if (k >= 0 && static_cast<std::size_t>(k) < c.recordOf.size())
      AddName(currents, moreCurrents, RecordName(block, c.recordOf[static_cast<std::size_t>(k)]));
  for (int v : u.vertices) {
    if (voltages.size() < kNamesListed) {
      voltages.push_back(VertexName(c, block, v));
    } else {
      ++moreVoltages;
    }
  }
  if (!currents.empty())
    parts.push_back(u"the current of " + ListedWithMore(std::move(currents), moreCurrents, u"more") +
                    u" (a loop of voltage sources)");
  if (!voltages.empty())
    parts.push_back(u"the voltage of " + ListedWithMore(std::move(voltages), moreVoltages, u"more vertices") +
                    u", fed by current sources alone");
  return u"the circuit does not fix " + Listed(parts);
}

// A time in seconds as the reports give it: "0.000348".
std::u16string TimeText(double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6g", seconds);
  return std::u16string(time, time + std::char_traits<char>::length(time));
}

// The report of a step without a unique solution, for the accept that fails.
std::u16string NoSolutionReport(const RunContext& c, const TBlockPar& block) {
  return u"No solution at t = " + TimeText(block.Dxt) + u" s: " + NoSolutionCause(c, block) + u";";
}

// Notes a failed linear step of the block's run (under the shared lock). A
// step ended by a stop request is not a failure of the circuit.
void NoteLinearFailure(Shared& shared, const TBlockPar& block, const std::u16string& cause) {
  if (block.Termine != nullptr && *block.Termine != 0) return;
  auto& runs = shared.linearFailures;
  auto run = std::find_if(runs.begin(), runs.end(), [&](const LinearFailures& f) { return f.block == &block; });
  if (run == runs.end()) {
    if (runs.size() >= kNotedRuns) return;
    runs.push_back(LinearFailures{&block, 0, block.Dxt, cause});
    run = runs.end() - 1;
  }
  ++run->steps;
}

// "3 linear steps had no solution ...;" for one run's failures.
std::u16string LinearFailuresNote(const LinearFailures& f) {
  const std::u16string steps =
      f.steps == 1 ? u"1 display step" : Decimal(static_cast<long long>(f.steps)) + u" display steps";
  return u"Linear solution: " + steps + u" had no solution and measured 0 A, the first at t = " +
         TimeText(f.firstTime) + u" s: " + f.firstCause + u";";
}

// Integrates the engine's step of the block; on kConverged its iterate
// arrays (`arrays`, checked against the branch count) hold the end point.
Outcome IntegrateStep(RunContext& c, TBlockPar& block, bool reportTimeZero, EngineArrays& arrays) {
  c.wantsAccept.clear();
  arrays = c.Arrays(block);
  const CallSettings settings = SettingsOf(block);
  ProtocolDevices devices(block, c.recordOf, c.ty);
  const int64_t nb = c.core.BranchCount();
  const std::span<double> startV = c.startV.Sized(nb), startI = c.startI.Sized(nb);
  devices.UseStartPoint(c.startV.Variable(), c.startI.Variable());
  bool timeZeroFailed = false;
  const Outcome o = c.integrator.Integrate(c.core, devices, arrays, startV, startI, settings, &timeZeroFailed);
  if (reportTimeZero && timeZeroFailed && c.pendingReports.find(kTimeZeroReport) == std::u16string::npos)
    c.pendingReports += kTimeZeroReport;
  c.NoteAcceptBranches();
  return o;
}

// Appends texts to a zero-terminated buffer of `units` code units, whole
// texts only (each ended by ";"), as many as fit.
void AppendTexts(char16_t* text, int32_t units, std::u16string_view texts) {
  if (text == nullptr || units < 1) return;
  std::size_t used = 0;
  while (used < static_cast<std::size_t>(units) && text[used] != u'\0') ++used;
  if (used >= static_cast<std::size_t>(units)) return;
  const std::size_t room = static_cast<std::size_t>(units) - 1 - used;
  std::size_t take = std::min(room, texts.size());
  if (take < texts.size()) {
    const std::size_t cut = texts.substr(0, take).rfind(u';');
    take = cut == std::u16string_view::npos ? 0 : cut + 1;
  }
  std::copy_n(texts.data(), take, text + used);
  text[used + take] = u'\0';
}

}  // namespace

plat::MutexHandle MathLockHandle() noexcept { return LockHandle(); }

Boolean CycMatCall(TA* incidence, int32_t highestBranch, int32_t highestVertexMinus1, TA* mesh,
                   int32_t branchesMinusVertices) noexcept {
  try {
    if (incidence == nullptr || mesh == nullptr || highestBranch < 0) return 1;
    const int64_t nb = static_cast<int64_t>(highestBranch) + 1;
    const int64_t highestVertex = static_cast<int64_t>(highestVertexMinus1) + 1;
    const int64_t loops = static_cast<int64_t>(branchesMinusVertices) + 1;
    if (highestVertex < 1 || branchesMinusVertices != highestBranch - highestVertex || loops < 0) return 1;
    if (incidence->Count() != nb || mesh->Count() != nb) return 1;
    std::vector<BranchEnds> ends(static_cast<std::size_t>(nb));
    for (int64_t k = 0; k < nb; ++k) {
      const TI& row = incidence->At(k);
      if (row.Count() != highestVertex + 1) return 1;
      int from = -1, to = -1;
      if (FindRowEnds(row.Data, highestVertex + 1, from, to) != RowEnds::kFound) return 1;
      ends[static_cast<std::size_t>(k)] = {from, to};
      if (mesh->At(k).Count() != loops) return 1;
    }
    const auto matrix = FundamentalLoopEntries(ends, static_cast<int>(highestVertex + 1));
    if (!matrix || static_cast<int64_t>(matrix->loops) != loops) return 1;
    // The caller hands the mesh matrix zero-filled, so only the non-zero
    // entries are written: a large matrix then costs memory for those alone
    // (the zero pages it was allocated with are never touched).
    for (const LoopEntry& e : matrix->entries) mesh->At(e.branch).At(e.loop) = e.sign;
    return 0;
  } catch (...) {
    return 1;
  }
}

Boolean NewtonCall(TBlockPar* block) noexcept {
  try {
    if (block == nullptr) return 1;
    Shared& shared = TheShared();
    const SharedAccess access(shared);
    if (!access.Held()) return 1;
    RunContext& c = shared.registry.For(*block);
    block->Preci = 0;
    // The whole step is integrated in the first call; a further call for the
    // same step comes only after a failure, which it would repeat.
    const bool repeat = block->Ni > 1 && c.failed.valid && c.failed.timeEnd == block->Dxt &&
                        c.failed.length == block->T && c.failed.start == block->Vm.Data;
    if (repeat) return 1;
    EngineArrays arrays;
    const Outcome o = IntegrateStep(c, *block, true, arrays);
    if (o == Outcome::kFailed && !c.core.LastUndetermined().Empty()) {
      // No refinement helps: the step is handed on so that the accept can
      // fail with the report that names the cause.
      c.failureReport = NoSolutionReport(c, *block);
      return 0;
    }
    c.failed = RunContext::FailedStep{o != Outcome::kConverged, block->Dxt, block->T, block->Vm.Data};
    if (o != Outcome::kConverged) return 1;
    block->Preci = 1;
    return 0;
  } catch (...) {
    return 1;
  }
}

namespace {

// Operation 5 for a branch whose device wants the accept, or with texts to
// hand over.
[[gnu::noinline]] Boolean SeeThroughDevices(RunContext& c, TBlockPar& blockCopy, int32_t k, double current, TI& Ai,
                                            double& iq, char16_t* text, int32_t textUnits, int16_t& Ok) {
  ProtocolDevices devices(blockCopy, c.recordOf, c.ty);
  std::u16string reports;
  std::swap(reports, c.pendingReports);
  if (!c.failureReport.empty()) {
    reports += c.failureReport;
    c.failureReport.clear();
    AppendTexts(text, textUnits, reports);
    return 1;
  }
  const bool accepted = !c.core.NeedsAccept(k) || devices.Accept(k, &reports);
  AppendTexts(text, textUnits, reports);
  if (!accepted) return 1;
  Ai.At(k) = current;
  iq = current;
  Ok = kOkNothing;
  return 0;
}

}  // namespace

constinit QuickAccess quickAccess;

Boolean FuncCompoChecked(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex, TI* Ai, double* iq,
                         int32_t branchIndex, char16_t* text, int32_t textUnits, int16_t* Ok) noexcept {
  try {
    *Ok = kOkNothing;
    Shared& shared = TheShared();
    const SharedAccess access(shared);
    if (!access.Held()) return 1;
    // Made now if not before: the quick path may take it from here on.
    Publish(shared);
    RunContext* const known = shared.registry.ForBranch(*blockCopy, recordIndex, branchIndex);
    if (known == nullptr) return 1;
    RunContext& c = *known;
    const double current = blockCopy->Aj.At(branchIndex);
    if (operation == kFuncSee) {
      if (!c.pendingReports.empty() || !c.failureReport.empty() || c.core.NeedsAccept(branchIndex))
        return SeeThroughDevices(c, *blockCopy, branchIndex, current, *Ai, *iq, text, textUnits, *Ok);
      Ai->At(branchIndex) = current;
      *iq = current;
      *Ok = kOkNothing;
      return 0;
    }
    if (operation == kFuncCommit) {
      blockCopy->Vm.At(branchIndex) = blockCopy->Vj.At(branchIndex);
      blockCopy->Am.At(branchIndex) = current;
      Ai->At(branchIndex) = current;
      *iq = current;
      *Ok = kOkCopyCurrentToState;
      return 0;
    }
    return 1;
  } catch (...) {
    return 1;
  }
}

Boolean FuncCompoCall(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex, TI* Ai, double* iq,
                      int32_t branchIndex, Boolean flag, char16_t* text, int32_t textUnits,
                      int16_t* Ok) noexcept {
  return AcceptCallOf(blockCopy, operation, recordIndex, Ai, iq, branchIndex, flag, text, textUnits, Ok);
}

int32_t CalCirLinCall(TBlockPar* block, int32_t /*mode*/, double /*value*/) noexcept {
  try {
    if (block == nullptr) return 1;
    Shared& shared = TheShared();
    const SharedAccess access(shared);
    if (!access.Held()) return 1;
    RunContext& c = shared.registry.For(*block);
    EngineArrays a;
    const Outcome o = IntegrateStep(c, *block, false, a);
    if (o != Outcome::kConverged) {
      if (o == Outcome::kStopped) return 1;
      NoteLinearFailure(shared, *block,
                        c.core.LastUndetermined().Empty()
                            ? std::u16string(u"its iterations did not converge, even in very short internal steps")
                            : NoSolutionCause(c, *block));
      return 1;
    }
    ProtocolDevices devices(*block, c.recordOf, c.ty);
    const int nb = c.core.BranchCount();
    const bool anyAccept = !c.core.AcceptBranches().empty();
    for (const int k : c.core.AcceptBranches()) {
      if (!devices.Accept(k, nullptr)) {
        const auto b = static_cast<std::size_t>(k);
        NoteLinearFailure(shared, *block,
                          RecordName(*block, b < c.recordOf.size() ? c.recordOf[b] : -1) +
                              u" refused the step's result");
        return 1;
      }
    }
    // The arrays as checked before the step, unless a device's accept ran
    // in between (it is handed the block).
    if (anyAccept) a = c.Arrays(*block);
    // The end point becomes the start of the next step, array by array.
    const auto count = static_cast<std::ptrdiff_t>(nb);
    std::copy(a.it.vj.begin(), a.it.vj.begin() + count, a.v0.begin());
    std::copy(a.it.ij.begin(), a.it.ij.begin() + count, a.i0.begin());
    std::copy(a.it.ij.begin(), a.it.ij.begin() + count, a.it.jv.begin());
    return 0;
  } catch (...) {
    return 1;
  }
}

void FloatToStrElcCall(double value, char16_t* text, int32_t textUnits) noexcept {
  try {
    WriteEngineeringText(value, text, textUnits);
  } catch (...) {
    if (text != nullptr && textUnits >= 1) text[0] = u'\0';
  }
}

int32_t TakeRunNotesCall(char16_t* text, int32_t textUnits) noexcept {
  try {
    if (text == nullptr || textUnits < 1) return 0;
    text[0] = u'\0';
    Shared& shared = TheShared();
    const SharedAccess access(shared);
    if (!access.Held()) return 0;
    auto& runs = shared.linearFailures;
    int32_t taken = 0;
    std::size_t used = 0;
    while (!runs.empty()) {
      const std::u16string note = LinearFailuresNote(runs.front());
      if (used + note.size() + 1 > static_cast<std::size_t>(textUnits)) break;
      std::copy(note.begin(), note.end(), text + used);
      used += note.size();
      text[used] = u'\0';
      runs.erase(runs.begin());
      ++taken;
    }
    return taken;
  } catch (...) {
    return 0;
  }
}

RunCounts CountsOfRun(const TBlockPar& block) noexcept {
  try {
    Shared& shared = TheShared();
    const SharedAccess access(shared);
    if (!access.Held()) return RunCounts{};
    const RunContext* c = shared.registry.Find(block);
    if (c == nullptr) return RunCounts{};
    return RunCounts{c->core.Factorisations(), c->core.Solutions(), c->integrator.Steps(),
                     c->integrator.Rejections()};
  } catch (...) {
    return RunCounts{};
  }
}

int64_t FactorisationsOfRun(const TBlockPar& block) noexcept { return CountsOfRun(block).factorisations; }

}  // namespace numlib
