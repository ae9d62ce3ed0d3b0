// Several runs at once: worker threads describing their own circuits and
// asking for branch equations from the same loaded libraries.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/tests/module_host.h"

namespace lscomp {
namespace {

TEST(ConcurrentCalls, WorkersShareTheLibrariesWithoutInterference) {
  constexpr int kWorkers = 4;
  constexpr int kSteps = 200;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([w] {
      testing::ModuleHost lib("sources.dll", kSourcesCode);
      if (!lib.loaded()) return;
      // Each worker's source ramps to its own final value.
      const double top = 1.0 + w;
      const std::u16string text = u"PWL(0 0 1m " + std::u16string(1, static_cast<char16_t>(u'1' + w)) + u")";
      const int rec = lib.Describe(lib.Place(kKindVoltageSource, text, 1));
      lib.Record(rec).Indice = 0;
      testing::OwnedArray<double> vm(1), par(1);
      int16_t ok = 0;
      for (int s = 0; s <= kSteps; ++s) {
        const double t = 1e-3 * s / kSteps;
        EXPECT_TRUE(lib.Cal(kOpLoad, rec, 0, vm.a, par.a, t, 1e-6, ok));
        EXPECT_NEAR(lib.Answer(kAnsSecond), top * s / kSteps, 1e-12);
      }
    });
  }
  for (std::thread& t : workers) t.join();
}

}  // namespace
}  // namespace lscomp
