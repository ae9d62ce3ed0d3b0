#include "engine/run.h"

#include <new>
#include <stdexcept>

#include "engine/assembly.h"
#include "engine/report.h"
#include "engine/run_fault.h"
#include "engine/solution.h"
#include "engine/topology.h"

namespace engine {
namespace {

inline constexpr char16_t kTextOutOfMemory[] = u"Out of memory";
inline constexpr char16_t kTextRunError[] = u"Run error";

}  // namespace

Flow Topology(RunContext& ctx) {
  TVarDll& st = ctx.state;
  host::ResizeHostArray(ctx.BlkPar.Gest, static_cast<int64_t>(st.JNbrComposant) + 1);
  const std::span<RComposant> records = Records(ctx);
  const std::span<TGest> gest(ctx.BlkPar.Gest.Data, records.size());
  const int64_t start = ctx.AiRi.at(st.IPosDroit);
  st.JCompo = static_cast<uint16_t>(start);
  const TopologyOutcome out = RunTopology(records, gest, start);
  st.l = out.l;
  ctx.b = out.b;
  if (out.message != 0) return FailMessage(ctx, out.message);
  return Flow::Continue;
}

Flow RunPasses(RunContext& ctx) {
  using Pass = Flow (*)(RunContext&);
  static constexpr Pass kPasses[] = {
      StartValues, AssembleComponents, CheckRecordCount, ResolveDependencies, LinkPins,
      Topology,    Prepare,            DisplaySteps,
  };
  try {
    for (Pass pass : kPasses) {
      // A worker switched off while it prepares the run ends there, as at
      // the top of a display step: the window has reset itself already.
      if (ctx.StopRequested()) return Flow::Quiet;
      const Flow flow = pass(ctx);
      if (flow != Flow::Continue) return flow;
    }
    return Flow::Quiet;
  } catch (const Fault& f) {
    ctx.s1 = FaultText(f);
  } catch (const std::out_of_range&) {  // host::RangeError and checked vector reads
    ctx.s1 = kRangeErrorText;
  } catch (const std::bad_alloc&) {
    ctx.s1 = kTextOutOfMemory;
  } catch (...) {
    ctx.s1 = kTextRunError;
  }
  return Flow::Report;
}

void RunToEnd(RunContext& ctx) {
  if (RunPasses(ctx) != Flow::Report) return;
  try {
    StopAndReport(ctx);
  } catch (...) {
    // Nothing more can be reported; the run ends anyway.
  }
}

}  // namespace engine
