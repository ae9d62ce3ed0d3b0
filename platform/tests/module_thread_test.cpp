// Module lookups from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plat/module.h"

namespace {

// Four threads load one module and look up its functions 200 times each; disagreements are counted
// atomically and checked after the joins.
TEST(Module, ConcurrentLoadsAndLookupsAgree) {
  constexpr int kThreads = 4;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        plat::ModuleHandle m = plat::LoadModule("plat_probe.dll");
        // Adding `t` makes threads with odd and even numbers start on different names.
        void* fn = plat::GetProcAddress(m, (i + t) % 2 ? "ProbeAnswer" : "ProbeString");
        if (m == 0 || fn == nullptr || plat::ModuleOf(fn) != m) ++mismatches;
        // Only seven missing names recur, so failed lookups are repeated too.
        if (plat::GetProcAddress(m, ("Missing" + std::to_string(i % 7)).c_str()) != nullptr) ++mismatches;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
