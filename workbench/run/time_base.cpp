/*
 * Looks a dial position up in a fixed table that falls in 5-2-1 steps from 5 s to 20 ns.
 */
#include "workbench/run/time_base.h"

namespace wb {

std::optional<double> DialSecondsPerDivision(int position) {
  static constexpr double kTable[] = {5,    2,    1,    0.5,  0.2,  0.1,  0.05, 0.02, 0.01,
                                      5e-3, 2e-3, 1e-3, 5e-4, 2e-4, 1e-4, 5e-5, 2e-5, 1e-5,
                                      5e-6, 2e-6, 1e-6, 5e-7, 2e-7, 1e-7, 5e-8, 2e-8};
  if (position < 1 || position > 26) return std::nullopt;
  // Positions count from 1: position 12 reads index 11, 1e-3 s.
  return kTable[position - 1];
}

}  // namespace wb
