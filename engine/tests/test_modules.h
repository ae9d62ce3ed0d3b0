// Hooks of the test modules: a component library and a numerical library
// whose answers each test scripts. The modules are real shared modules,
// loaded through the platform layer like any library; each exports its
// entry points plus one function that hands out its hooks. A test sets the
// hooks before a run and reads what they recorded after it.
#pragma once

#include <cstdint>
#include <functional>

#include "host/records.h"
#include "plat/types.h"

struct TestComponentHooks {
  std::function<int32_t(AComposant* component, PTabd pd, PPTp parms)> rin;
  std::function<Boolean(uint16_t component, uint16_t* recordIndex, PPTa pa, PPTr pr, PTabd pd,
                        uint16_t* running, PPTp parms, uint16_t language, TI values, Boolean flag)>
      init;
};

struct TestNumlibHooks {
  std::function<plat::MutexHandle()> mathLock;
  std::function<Boolean(TA*, int32_t, int32_t, TA*, int32_t)> cycMat;
  std::function<Boolean(TBlockPar*)> newton;
  std::function<Boolean(TBlockPar*, uint16_t, int32_t, TI*, double*, int32_t, Boolean, char16_t*,
                        int32_t, int16_t*)>
      funcCompo;
  std::function<int32_t(TBlockPar*, int32_t, double)> calCirLin;
};

extern "C" {
typedef TestComponentHooks* (*TTestComponentHooks)();
typedef TestNumlibHooks* (*TTestNumlibHooks)();
}

inline constexpr const char* kTestComponentHooksName = "GetTestComponentHooks";
inline constexpr const char* kTestNumlibHooksName = "GetTestNumlibHooks";
// Folder (beside the test programs) holding the test modules.
inline constexpr const char* kTestModuleFolder = "engine_test_modules";
