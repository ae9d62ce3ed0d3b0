/*
 * Checks how functions are looked up in the numerical library whose handle the host state keeps. A
 * function that the library exports must come back unchanged and without any message; a missing
 * one must give null and a numbered report to the host. The fixture makes the fake host's window
 * the main window, so reports land in host.sent, and each test sets the library handle before its
 * lookups.
 */
#include "outside/numlib.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/library_state.h"
#include "host/tests/fake_host.h"
#include "plat/module.h"

namespace {

using testing_host::FakeHost;

class NumlibLookup : public ::testing::Test {
 protected:
  void SetUp() override { host::SetHostMainWindow(host.hwnd()); }
  // Both settings outlive the fixture, so they go back to 0; otherwise the next test would start
  // with this one's library and the window of a destroyed host.
  void TearDown() override {
    host::SetHostMainWindow(0);
    host::SetNumericalLibrary(0);
  }
  FakeHost host;
};

TEST_F(NumlibLookup, FindsWhatTheKeptModuleExports) {
  // Any module will do to look in: the library itself exports GetTypOp.
  const plat::ModuleHandle module = plat::LoadModule("quellmar.dll");
  ASSERT_NE(module, 0u) << plat::LastModuleError();
  host::SetNumericalLibrary(module);
  EXPECT_EQ(outside::FindNumlibFunction("GetTypOp"), plat::GetProcAddress(module, "GetTypOp"));
  EXPECT_NE(outside::FindNumlibFunctionOrReport("GetTypOp", 9), nullptr);
  EXPECT_TRUE(host.sent.empty());
}

struct MissingCase {
  std::function<void*()> lookup;
  std::u16string report;
};

TEST_F(NumlibLookup, EachMissingFunctionIsReportedByItsNumber) {
  // FloatToStrElc appears twice because its caller passes the error number, here 1 and 3; the
  // other getters take no number.
  const MissingCase cases[] = {
      {[] { return reinterpret_cast<void*>(outside::GetMathLock()); }, u"MathLock=nil, error = 5"},
      {[] { return reinterpret_cast<void*>(outside::GetCycMat()); }, u"CycMat=nil, error = 4"},
      {[] { return reinterpret_cast<void*>(outside::GetNewton()); }, u"Newton=nil, error = 6"},
      {[] { return reinterpret_cast<void*>(outside::GetCalCirLin()); }, u"CalCirLin=nil, error = 6"},
      {[] { return reinterpret_cast<void*>(outside::GetFuncCompo()); }, u"FuncCompo=nil, error = 7"},
      {[] { return reinterpret_cast<void*>(outside::GetFloatToStrElc(1)); }, u"FloatToStrElc=nil, error = 1"},
      {[] { return reinterpret_cast<void*>(outside::GetFloatToStrElc(3)); }, u"FloatToStrElc=nil, error = 3"},
  };
  for (plat::ModuleHandle module : {plat::ModuleHandle{0}, plat::LoadModule("quellmar.dll")}) {
    host::SetNumericalLibrary(module);
    for (const MissingCase& c : cases) {
      // Cleared for each case, so the size checked below counts the messages of one lookup.
      host.sent.clear();
      EXPECT_EQ(c.lookup(), nullptr);
      ASSERT_EQ(host.sent.size(), 3u);
      EXPECT_EQ(host.sent[1].text, u"0101;Quellmar.dll;" + c.report);
      EXPECT_EQ(host.sent[1].lparam, 0);
    }
  }
}

}  // namespace
