// Start values and the component loop.
#include "engine/assembly.h"

#include <limits>
#include <unordered_map>

#include "engine/run_fault.h"
#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/library_state.h"
#include "plat/module.h"
#include "plat/window.h"

namespace engine {
namespace {

inline constexpr int64_t kParamTimeBase = 0;   // VTa
inline constexpr int64_t kParamDtOff = 1;      // time per division while the dial is "Off"
inline constexpr int64_t kParamNewton = 3;     // Newton iterations per sub-step
inline constexpr int64_t kParamJournal = 9;    // journal flag (on when exactly 1.0)
inline constexpr int32_t kHighestRecordIndex = 65535;

// The first library-table entry for each component code, found once per run
// (the host's table stays unchanged while the run lasts).
class LibraryFinder {
 public:
  explicit LibraryFinder(const TabDll* table) : table_(table) {
    const int64_t n = host::CountVar(table);
    for (int64_t k = 0; k < n; ++k) first_.try_emplace(table->Data[k].Composant, k);
  }
  const TabLibDll* Find(uint32_t code) const {
    auto it = first_.find(code);
    return it == first_.end() ? nullptr : &host::AtVar(table_, it->second);
  }

 private:
  const TabDll* table_;
  std::unordered_map<uint32_t, int64_t> first_;
};

}  // namespace

Flow Fail(RunContext& ctx, std::u16string_view text) {
  ctx.s1 = std::u16string(text);
  return Flow::Report;
}

Flow FailMessage(RunContext& ctx, uint16_t message) { return Fail(ctx, host::Lookup(message)); }

Flow StartValues(RunContext& ctx) {
  TVarDll& st = ctx.state;
  st.JNbrComposant = 0;
  ctx.capacity = 0;
  ctx.runningNumber = 0;
  st.VTa = HostParam(ctx, kParamTimeBase);
  // The window writes BoolT and XDt whenever its time-base dial turns, so
  // they are read on its thread (directly once the window is gone).
  Boolean boolT = 0;
  double xdt = 0;
  auto readTimeBase = [&] {
    boolT = st.BoolT;
    xdt = st.XDt;
  };
  if (!plat::CallOnWindowThread(ctx.window, readTimeBase)) readTimeBase();
  st.Dt = boolT ? HostParam(ctx, kParamDtOff) : xdt;
  st.Ni = CeilToInteger(HostParam(ctx, kParamNewton));
  st.ActivJournal = HostParam(ctx, kParamJournal) == 1.0 ? 1 : 0;
  ctx.PtInter = st.ActivJournal != 0;
  ctx.AiRi.assign(static_cast<std::size_t>(st.INbrComposant) + 1, 0);
  return Flow::Continue;
}

Flow AssembleComponents(RunContext& ctx) {
  TVarDll& st = ctx.state;
  const LibraryFinder libraries(st.PD);
  const uint64_t owner = host::ApplicationOwner();
  for (int64_t i = 0; i <= st.INbrComposant; ++i) {
    // The libraries' calls are the long part of the preparation of a large
    // circuit: a stop request ends the run between two components.
    if (ctx.StopRequested()) return Flow::Quiet;
    AComposant& component = host::AtVar(st.PA, i);
    const TabLibDll* library = libraries.Find(component.RComposant);
    if (library == nullptr) return Fail(ctx, kTextTabDll);
    auto rin = reinterpret_cast<TRInCompo>(
        plat::GetProcAddress(library->Handle, host::entry_names::kRInCompo));
    if (rin == nullptr) return Fail(ctx, kTextRInCompoPointer);
    const int32_t n = rin(owner, &component, st.PD, st.Parms);
    if (n < 1) return Fail(ctx, kTextRInCompo);
    auto init = reinterpret_cast<TInitParCompo>(
        plat::GetProcAddress(library->Handle, host::entry_names::kInitParCompo));
    if (init == nullptr) return Fail(ctx, kTextInitParCompoPointer);
    // The library numbers its records on from JNbrComposant, a 16-bit index:
    // refuse before the call a component whose records would not fit.
    if (static_cast<int64_t>(st.JNbrComposant) + n - 1 > kHighestRecordIndex)
      ThrowOverflow(FaultSite::RecordIndex, i);
    ctx.AiRi.at(static_cast<std::size_t>(i)) = st.JNbrComposant;
    if (static_cast<int64_t>(ctx.capacity) - st.JNbrComposant <= n) {
      const int64_t grown = static_cast<int64_t>(ctx.capacity) + n;
      if (grown >= std::numeric_limits<int32_t>::max()) ThrowOverflow(FaultSite::Other, i);
      ctx.capacity = static_cast<int32_t>(grown);
      // Grown with room to spare: the libraries see exactly capacity + 1
      // records, but the records are not copied again for every component.
      host::GrowHostArray(ctx.PR, grown + 1, ctx.PRReserved);
    }
    ctx.Err = init(owner, static_cast<uint16_t>(i), &st.JNbrComposant, st.PA, &ctx.PR, st.PD,
                   &ctx.runningNumber, st.Parms, host::CurrentLanguage(), TI{nullptr}, 0);
    if (!ctx.Err) return Fail(ctx, kTextInitParCompo);
    if (st.JNbrComposant >= kHighestRecordIndex) ThrowOverflow(FaultSite::RecordIndex, i);
    ++st.JNbrComposant;
  }
  return Flow::Continue;
}

Flow CheckRecordCount(RunContext& ctx) {
  TVarDll& st = ctx.state;
  if (st.JNbrComposant < 3) return FailMessage(ctx, kMsgLessThan3);
  host::ResizeHostArray(ctx.PR, st.JNbrComposant);
  ctx.PRReserved = 0;
  --st.JNbrComposant;
  return Flow::Continue;
}

std::span<const AComposant> PlacedComponents(const RunContext& ctx) {
  const int64_t n = static_cast<int64_t>(ctx.state.INbrComposant) + 1;
  if (host::CountVar(ctx.state.PA) < n) ThrowRange(FaultSite::Other, n - 1);
  return {ctx.state.PA->Data, static_cast<std::size_t>(n)};
}

std::span<RComposant> Records(RunContext& ctx) {
  return {ctx.PR.Data, static_cast<std::size_t>(ctx.PR.Count())};
}

}  // namespace engine
