// Cost of the calls the library makes at every use: exported-function lookup
// and the calling module's handle.
#include <benchmark/benchmark.h>

#include "plat/module.h"

namespace {

void BM_GetProcAddressCached(benchmark::State& state) {
  const plat::ModuleHandle m = plat::ModuleOf(reinterpret_cast<const void*>(&plat::LoadModule));
  plat::GetProcAddress(m, "_ZN4plat10LoadModuleERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
  for (auto _ : state) {
    benchmark::DoNotOptimize(plat::GetProcAddress(
        m, "_ZN4plat10LoadModuleERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
  }
}
BENCHMARK(BM_GetProcAddressCached)->Threads(1)->Threads(4);

void BM_ThisModule(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PLAT_THIS_MODULE());
}
BENCHMARK(BM_ThisModule);

void BM_ModuleOf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(plat::ModuleOf(reinterpret_cast<const void*>(&BM_ModuleOf)));
}
BENCHMARK(BM_ModuleOf);

}  // namespace
