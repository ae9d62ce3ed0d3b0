// Cost of a wait and release of a mutex by handle: uncontended (the worker's
// lock around every call into the numerical library) and with two threads.
#include <benchmark/benchmark.h>

#include "plat/sync.h"

namespace {

void BM_MutexWaitRelease(benchmark::State& state) {
  static plat::MutexHandle m = 0;
  if (state.thread_index() == 0) m = plat::CreateMutex();
  for (auto _ : state) {
    plat::WaitMutex(m);
    plat::ReleaseMutex(m);
  }
}
BENCHMARK(BM_MutexWaitRelease)->Threads(1)->Threads(2)->UseRealTime();

}  // namespace
