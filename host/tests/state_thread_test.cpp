#include "host/state.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(VarDll, StartsZeroWithOneReference) {
  TPVDll s = host::NewVarDll();
  EXPECT_EQ(s->PMesure, nullptr);
  EXPECT_EQ(s->PCalMesure, nullptr);
  EXPECT_EQ(s->Parms, nullptr);
  EXPECT_EQ(s->Dft, 0.0);
  EXPECT_EQ(s->ri, 0u);
  EXPECT_EQ(s->MesVI[159], 0);
  EXPECT_EQ(s->sCh[30], u'\0');
  EXPECT_EQ(s->RefCount.load(), 1);
  EXPECT_THROW(host::MesVIAt(*s, 160), host::RangeError);
  host::ReleaseVarDll(s);
}

TEST(VarDll, WindowAndWorkerReleasingAtOnceFreeItExactlyOnce) {
  // Run under the sanitizers: a double free or a use after free shows there.
  for (int round = 0; round < 200; ++round) {
    TPVDll s = host::NewVarDll();
    host::RetainVarDll(s);  // the worker's reference
    std::thread worker([s] {
      s->Dxt2 = 1.0;
      host::ReleaseVarDll(s);
    });
    s->XDt = 2.0;
    host::ReleaseVarDll(s);
    worker.join();
  }
}

}  // namespace
