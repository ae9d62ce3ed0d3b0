// A component library for the engine's tests: RInCompo, InitParCompo and
// CalCompo forward to hooks that the test sets.
#include "engine/tests/modules/finalised_guard.h"
#include "engine/tests/test_modules.h"

namespace {
// Lets a test play a component library: it fills g_hooks through GetTestComponentHooks, and
// RInCompo and InitParCompo pass their calls on to the hooks that are set. Both abort once the
// module's statics are destroyed and turn an exception into a result of 0, while CalCompo answers
// 1 without consulting a hook.
test_module::FinalisedGuard g_finalisedGuard;
// Declared after the guard and so destroyed before it: once Finalised() reads true, the hooks are
// already gone.
TestComponentHooks g_hooks;
}

extern "C" {

__attribute__((visibility("default"))) TestComponentHooks* GetTestComponentHooks() { return &g_hooks; }

__attribute__((visibility("default"))) int32_t RInCompo(uint64_t, AComposant* component, PTabd pd,
                                                        PPTp parms) {
  test_module::RefuseWhenFinalised("RInCompo");
  try {
    // With no hook set the answer is 1, so a 0 comes only from the hook itself or from an
    // exception.
    return g_hooks.rin ? g_hooks.rin(component, pd, parms) : 1;
  } catch (...) {
    return 0;
  }
}

__attribute__((visibility("default"))) Boolean InitParCompo(uint64_t, uint16_t component,
                                                            uint16_t* recordIndex, PPTa pa, PPTr pr,
                                                            PTabd pd, uint16_t* running, PPTp parms,
                                                            uint16_t language, TI values,
                                                            Boolean flag) {
  test_module::RefuseWhenFinalised("InitParCompo");
  try {
    return g_hooks.init ? g_hooks.init(component, recordIndex, pa, pr, pd, running, parms, language,
                                       values, flag)
                        : 0;
  } catch (...) {
    // An exception gives the same 0 as an unset hook, unlike in RInCompo.
    return 0;
  }
}

__attribute__((visibility("default"))) Boolean CalCompo(uint16_t, PTAc*, PTRc*, uint16_t, TabDll*,
                                                        int32_t, TI*, TI*, double*, TI*, int32_t,
                                                        TI*, TI*, double, double, double, Boolean,
                                                        char16_t*, int32_t, TA*, int16_t*, PTPa*,
                                                        int32_t) {
  return 1;
}

}  // extern "C"
