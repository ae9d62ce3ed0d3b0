// Preparation of the solution, once per run after the topology.
#include <new>

#include "engine/assembly.h"
#include "engine/matrix_block.h"
#include "engine/run_fault.h"
#include "engine/solution.h"
#include "outside/numlib.h"
#include "plat/module.h"

namespace engine {
namespace {

inline constexpr const char* kCalCompoName = "CalCompo";

void Fill(TI& a, int64_t n, double value) {
  host::ResizeHostArray(a, n);
  for (int64_t k = 0; k < n; ++k) a.Data[k] = value;
}

// Runs one sizing step; a failed allocation (or an impossible size) ends the
// run with the step's text.
template <class F>
bool Sized(RunContext& ctx, const char16_t* text, F&& size) {
  try {
    size();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const host::RangeError&) {
  }
  // Both empty handlers fall through to here; any other exception goes on to the caller.
  ctx.s1 = text;
  return false;
}

}  // namespace

// Sizes and fills what the display steps work on, in an order that matters: the mesh matrix is
// computed from the finished incidence matrix, and the block receives the branch arrays once they
// are sized. b and l are highest numbers, hence the + 1: b = 4 and l = 2 mean 5 branches and 3
// vertices.
Flow Prepare(RunContext& ctx) {
  TVarDll& st = ctx.state;
  const int64_t branches = static_cast<int64_t>(ctx.b) + 1;
  const int64_t vertices = static_cast<int64_t>(st.l) + 1;
  if (!Sized(ctx, kTextSetLengthTA, [&] {
        SizeBlockMatrix(ctx.TA_, branches, vertices);
        host::ResizeHostArray(ctx.BlkPar.TAdr, branches);
      }))
    return Flow::Report;
  // The block takes the addresses of the row variables, so TC can still be sized further down
  // without setting C again.
  ctx.BlkPar.A = &ctx.TA_.rows;
  ctx.BlkPar.C = &ctx.TC.rows;

  // Incidence rows and CalCompo addresses of the branches, in index order.
  const std::span<RComposant> records = Records(ctx);
  const THostArray<TGest>& gest = ctx.BlkPar.Gest;
  int64_t k = 0;
  // i runs over records and k over branches; they drift apart at each ZeroPot record, which gets
  // no row and no address.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TGest& g = gest.At(static_cast<int64_t>(i));
    if (g.ZeroPot) continue;
    const RComposant& r = records[i];
    const TabLibDll* library = nullptr;
    for (int64_t e = 0; e < host::CountVar(st.PD); ++e) {
      if (st.PD->Data[e].Composant == r.RComposant) {
        library = &st.PD->Data[e];
        break;
      }
    }
    // Ends the run without a text, as a missing CycMat or MathLock does below.
    if (library == nullptr) return Flow::Quiet;
    ctx.BlkPar.TAdr.At(k) = reinterpret_cast<TCalCompo>(plat::GetProcAddress(library->Handle, kCalCompoName));
    TI& row = ctx.TA_.rows.At(k);
    // Added rather than assigned, so a branch with both ends on one vertex sums to 0. Ends on
    // vertices 0 and 2 give the row -1, 0, 1.
    row.At(g.Sommet[0]) += -1.0;
    row.At(g.Sommet[1]) += 1.0;
    ++k;
  }
  if (k == 0) return FailMessage(ctx, kMsgAllShorted);

  // For b = 4 and l = 2 this makes 3 mesh columns, and cycMat is then given 2, the highest column
  // index.
  if (!Sized(ctx, kTextSetLengthTC, [&] { SizeBlockMatrix(ctx.TC, branches, ctx.b - st.l + 1); }))
    return Flow::Report;
  if (ctx.StopRequested()) return Flow::Quiet;
  const TCycMat cycMat = outside::GetCycMat();
  if (cycMat == nullptr) return Flow::Quiet;
  // A true result is the failure case.
  if (cycMat(&ctx.TA_.rows, ctx.b, st.l - 1, &ctx.TC.rows, ctx.b - st.l)) return FailMessage(ctx, kMsgCycMat);
  if (ctx.StopRequested()) return Flow::Quiet;

  if (!Sized(ctx, kTextSetLengthTV, [&] {
        for (TI* a : {&ctx.TV, &ctx.TVj, &ctx.TX, &ctx.TVp, &ctx.Ai, &ctx.AV, &ctx.AVj}) Fill(*a, branches, 0.0);
      }))
    return Flow::Report;
  ctx.BlkPar.Vm = ctx.TV;
  ctx.BlkPar.Vj = ctx.TVj;
  ctx.BlkPar.Am = ctx.AV;
  ctx.BlkPar.Aj = ctx.AVj;
  const int64_t placed = static_cast<int64_t>(st.INbrComposant) + 1;
  if (!Sized(ctx, kTextSetLengthTP2, [&] {
        // The arrays per placed component start at VTa, unlike the branch arrays, which start at
        // 0.
        Fill(ctx.TP2, placed, st.VTa);
        Fill(ctx.VTp2, placed, st.VTa);
      }))
    return Flow::Report;
  if (!Sized(ctx, kTextSetLengthTP, [&] {
        Fill(ctx.TP, branches, 0.0);
        Fill(ctx.VTp, branches, 0.0);
      }))
    return Flow::Report;
  ctx.BlkPar.Par = ctx.TP;
  ctx.BlkPar.Par2 = ctx.TP2;

  st.Dxt = st.Dt / 16;
  st.Dxt2 = st.Dxt;
  ctx.stepStart = 0.0;
  ctx.stepBase = 0.0;
  // A count of 1 from base 0 puts the end of the first display step one step after time 0.
  ctx.stepsFromBase = 1;

  const TMathLock mathLock = outside::GetMathLock();
  if (mathLock == nullptr) return Flow::Quiet;
  ctx.hMutex = mathLock();
  return Flow::Continue;
}

}  // namespace engine
