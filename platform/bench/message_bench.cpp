// Cost of a synchronous send to a window of another thread (the worker's
// hand-over of each display step) and to a window of one's own thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/window.h"

namespace {

void BM_SendSameThread(benchmark::State& state) {
  plat::Hwnd w = plat::CreateWindow([](uint32_t, uintptr_t wp, intptr_t) -> intptr_t { return intptr_t(wp); });
  uintptr_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(plat::SendMessage(w, 0x400, ++i, 0));
  plat::DestroyWindow(w);
}
BENCHMARK(BM_SendSameThread);

void BM_SendAcrossThreads(benchmark::State& state) {
  std::atomic<plat::Hwnd> w{0};
  std::atomic<bool> stop{false};
  plat::Event ready;
  std::thread owner([&] {
    w = plat::CreateWindow([](uint32_t, uintptr_t wp, intptr_t) -> intptr_t { return intptr_t(wp); });
    ready.Set();
    plat::RunMessageLoop([&] { return !stop.load(); });
    plat::DestroyWindow(w.load());
  });
  ready.Wait();
  uintptr_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(plat::SendMessage(w.load(), 0x400, ++i, 0));
  stop = true;
  plat::WakeThread(plat::WindowThreadId(w.load()));
  owner.join();
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

}  // namespace
