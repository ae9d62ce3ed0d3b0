/*
 * Releases the host arrays and matrices of a run with its context, and rounds doubles up to an
 * Integer, faulting outside its range.
 */
#include "engine/run_context.h"

#include <cmath>
#include <limits>

#include "engine/run_fault.h"

namespace engine {

RunContext::~RunContext() {
  host::FreeHostArray(PR);
  FreeBlockMatrix(TA_);
  FreeBlockMatrix(TC);
  for (TI* a : {&TV, &TVj, &TX, &TVp, &Ai, &AV, &AVj, &TP, &VTp, &TP2, &VTp2}) host::FreeHostArray(*a);
  host::FreeHostArray(BlkPar.TAdr);
  host::FreeHostArray(BlkPar.Gest);
}


int32_t CeilToInteger(double x) {
  const double c = std::ceil(x);
  // Negated so that NaN, which fails both comparisons, also faults.
  if (!(c >= std::numeric_limits<int32_t>::min() && c <= std::numeric_limits<int32_t>::max()))
    ThrowOverflow(FaultSite::Other, -1);
  return static_cast<int32_t>(c);
}


}  // namespace engine
