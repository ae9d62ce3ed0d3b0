// The exported functions that are not the solver: engineering text, the
// mutex, and the module's export table.
#include <gtest/gtest.h>

#include <string>

#include "numlib/src/engineering_text.h"
#include "numlib/src/numlib_api.h"
#include "numlib/run_notes.h"
#include "outside/numlib.h"
#include "plat/module.h"
#include "plat/sync.h"

namespace numlib {
namespace {

// Checks the text and mutex functions by direct calls first, then loads the built module and calls
// through pointers looked up by exported name. The table pins three significant digits, with
// rounding that can carry into the next prefix (999.7 gives 1k, not 1000), and an exponent form
// for 1e-30.
TEST(EngineeringText, Table) {
  const struct {
    double value;
    std::u16string text;
  } cases[] = {
      {2.0, u"2"},           {-0.5, u"-500m"},        {1.5e-6, u"1.5\u00B5"}, {0.0, u"0"},
      {1234.0, u"1.23k"},    {999.7, u"1k"},          {0.3, u"300m"},         {47e3, u"47k"},
      {-12.5e-9, u"-12.5n"}, {5e-17, u"50a"},         {1e-30, u"1e-30"},      {2.2e9, u"2.2G"},
      {0.0999999, u"100m"},  {1.0 / 3.0, u"333m"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineeringText(c.value), c.text) << c.value;
  EXPECT_EQ(EngineeringText(std::numeric_limits<double>::quiet_NaN()), u"NaN");
  EXPECT_EQ(EngineeringText(-std::numeric_limits<double>::infinity()), u"-Inf");
}

TEST(EngineeringText, BufferIsAlwaysTerminatedWithinItsSize) {
  char16_t buf[8];
  std::fill(std::begin(buf), std::end(buf), u'#');
  // The size counts the terminator: of -12.5n only three characters fit in 4 units, and buf[4],
  // the first unit beyond them, must keep its mark.
  FloatToStrElcCall(-12.5e-9, buf, 4);
  EXPECT_EQ(std::u16string(buf), u"-12");
  EXPECT_EQ(buf[4], u'#');
  FloatToStrElcCall(1.0, buf, 1);
  EXPECT_EQ(buf[0], u'\0');
  // Marked again because the call before put a terminator here; with size 0 not even that may be
  // written.
  buf[0] = u'#';
  FloatToStrElcCall(1.0, buf, 0);
  EXPECT_EQ(buf[0], u'#');
  FloatToStrElcCall(1.0, nullptr, 5000);  // no crash
}

TEST(MathLock, OneMutexForEveryCaller) {
  const plat::MutexHandle h = MathLockHandle();
  ASSERT_NE(h, 0u);
  EXPECT_EQ(MathLockHandle(), h);
  ASSERT_TRUE(plat::WaitMutex(h));
  EXPECT_TRUE(plat::ReleaseMutex(h));
}

TEST(Module, ExportsTheEngineFunctionsAndTheHostsNotes) {
  // The path is relative, so the test has to run from the directory that holds the module.
  const plat::ModuleHandle m = plat::LoadModule("./halvoric.dll");
  ASSERT_NE(m, 0u);
  for (const char* name : {outside::kMathLock, outside::kCycMat, outside::kNewton, outside::kFuncCompo,
                           outside::kCalCirLin, outside::kFloatToStrElc, numlib::kTakeRunNotes})
    EXPECT_NE(plat::GetProcAddress(m, name), nullptr) << name;
  EXPECT_EQ(plat::GetProcAddress(m, "NewtonCall"), nullptr);
  auto lock = reinterpret_cast<TMathLock>(plat::GetProcAddress(m, outside::kMathLock));
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock(), lock());
  auto text = reinterpret_cast<TFloatToStrElc>(plat::GetProcAddress(m, outside::kFloatToStrElc));
  ASSERT_NE(text, nullptr);
  char16_t buf[outside::kNumlibTextUnits];
  text(-0.5, buf, outside::kNumlibTextUnits);
  EXPECT_EQ(std::u16string(buf), u"-500m");
  // Calls with nonsense arguments fail instead of crashing.
  auto newton = reinterpret_cast<TNewton>(plat::GetProcAddress(m, outside::kNewton));
  ASSERT_NE(newton, nullptr);
  EXPECT_NE(newton(nullptr), 0);
  // This pointer is not null, so a check of the pointer alone would let it through; the empty
  // contents must be refused as well.
  TBlockPar empty{};
  EXPECT_NE(newton(&empty), 0);
}

}  // namespace
}  // namespace numlib
