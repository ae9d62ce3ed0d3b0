// A numerical library for the engine's tests: every function forwards to a
// hook that the test sets. Built in variants that each lack one export.
#include "engine/tests/modules/finalised_guard.h"
#include "engine/tests/test_modules.h"

namespace {
test_module::FinalisedGuard g_finalisedGuard;
// Each export reads its hook from here at call time, so a hook assigned between two calls takes
// effect at the next one.
TestNumlibHooks g_hooks;
}

// Keeps the symbol exported even under hidden default visibility, so lookup by name can find it.
#define TEST_EXPORT __attribute__((visibility("default")))

extern "C" {

TEST_EXPORT TestNumlibHooks* GetTestNumlibHooks() { return &g_hooks; }

TEST_EXPORT plat::MutexHandle MathLock() {
  test_module::RefuseWhenFinalised("MathLock");
  return g_hooks.mathLock ? g_hooks.mathLock() : 0; }

TEST_EXPORT Boolean CycMat(TA* a, int32_t b, int32_t l1, TA* c, int32_t bl) {
  test_module::RefuseWhenFinalised("CycMat");
  // 0 means success here, so an unset hook acts as a solver that never fails.
  return g_hooks.cycMat ? g_hooks.cycMat(a, b, l1, c, bl) : 0;
}

TEST_EXPORT Boolean Newton(TBlockPar* block) {
  test_module::RefuseWhenFinalised("Newton");
  return g_hooks.newton ? g_hooks.newton(block) : 0;
}

TEST_EXPORT Boolean FuncCompo(TBlockPar* block, uint16_t op, int32_t record, TI* ai, double* iq,
                              int32_t branch, Boolean flag, char16_t* text, int32_t units,
                              int16_t* ok) {
  test_module::RefuseWhenFinalised("FuncCompo");
  // Answer 4 makes the run copy neither Ai nor TV, so without a hook its values stay as they were.
  if (!g_hooks.funcCompo) {
    *ok = 4;
    return 0;
  }
  return g_hooks.funcCompo(block, op, record, ai, iq, branch, flag, text, units, ok);
}

TEST_EXPORT int32_t CalCirLin(TBlockPar* block, int32_t mode, double value) {
  test_module::RefuseWhenFinalised("CalCirLin");
  return g_hooks.calCirLin ? g_hooks.calCirLin(block, mode, value) : 0;
}

TEST_EXPORT void FloatToStrElc(double, char16_t* text, int32_t units) {
  // Yields an empty string whatever the number; a buffer of 0 units is left untouched.
  if (units > 0) text[0] = u'\0';
}

}  // extern "C"
