// Module lookup: loading by name, exported functions, and handle identity.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plat/module.h"

namespace {

using AnswerFn = int (*)();
using ThisModuleFn = uint64_t (*)();

// Finds modules by name, by path and by an address inside them, and checks that every route leads
// to one handle. LoadModule gives the handle, GetProcAddress goes from handle and name to an
// address, and ModuleOf goes back from an address to the handle. Most tests need the
// plat_probe.dll library where the loader can find it.
bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: with a shorter `s` the unsigned subtraction would wrap and
  // compare would throw std::out_of_range.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Module, LoadByBareNameFindsModuleBesideProgram) {
  plat::ModuleHandle probe = plat::LoadModule("plat_probe.dll");
  ASSERT_NE(probe, 0u) << plat::LastModuleError();
  EXPECT_EQ(plat::LoadModule("plat_probe.dll"), probe);
  EXPECT_TRUE(EndsWith(plat::ModuleFileName(probe), "/plat_probe.dll")) << plat::ModuleFileName(probe);

  auto answer = reinterpret_cast<AnswerFn>(plat::GetProcAddress(probe, "ProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  // The call goes through the cast pointer, so AnswerFn has to match the function's real
  // signature.
  EXPECT_EQ(answer(), 42);
  // Cached lookups give the same address.
  EXPECT_EQ(reinterpret_cast<AnswerFn>(plat::GetProcAddress(probe, "ProbeAnswer")), answer);
}

TEST(Module, HandleIsTheSameHoweverObtained) {
  plat::ModuleHandle probe = plat::LoadModule("plat_probe.dll");
  ASSERT_NE(probe, 0u);
  auto answer = reinterpret_cast<AnswerFn>(plat::GetProcAddress(probe, "ProbeAnswer"));
  auto self = reinterpret_cast<ThisModuleFn>(plat::GetProcAddress(probe, "ProbeThisModule"));
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(plat::ModuleOf(reinterpret_cast<const void*>(answer)), probe);
  // Here the probe itself reports its handle, from code running inside it.
  EXPECT_EQ(self(), probe);

  // The test program's own handle.
  EXPECT_NE(PLAT_THIS_MODULE(), probe);
  EXPECT_EQ(PLAT_THIS_MODULE(), plat::MainProgram());
  // The program's file name, with the ".exe" that Windows programs carry.
  const std::string program = plat::ModuleFileName(plat::MainProgram());
  EXPECT_TRUE(EndsWith(program, "/platform_tests") || EndsWith(program, "/platform_tests.exe")) << program;

  // The platform library itself, found by address and loaded by path.
  plat::ModuleHandle platLib = plat::ModuleOf(reinterpret_cast<const void*>(&plat::LoadModule));
  ASSERT_NE(platLib, 0u);
  // Goes full circle, from address to handle to file name and back to the same handle.
  EXPECT_EQ(plat::LoadModule(plat::ModuleFileName(platLib)), platLib);
}

TEST(Module, LookupsThatMustFail) {
  plat::ModuleHandle probe = plat::LoadModule("plat_probe.dll");
  ASSERT_NE(probe, 0u);
  EXPECT_EQ(plat::GetProcAddress(probe, "NoSuchFunction"), nullptr);
  // A module's dependencies do not export through it.
  EXPECT_EQ(plat::GetProcAddress(probe, "malloc"), nullptr);
  EXPECT_EQ(plat::GetProcAddress(0, "ProbeAnswer"), nullptr);
  EXPECT_EQ(plat::GetProcAddress(probe, nullptr), nullptr);
  // A number that no load returned must give nullptr, just as handle 0 does.
  EXPECT_EQ(plat::GetProcAddress(12345, "ProbeAnswer"), nullptr);

  EXPECT_EQ(plat::LoadModule("no_such_module.dll"), 0u);
  EXPECT_FALSE(plat::LastModuleError().empty());
  EXPECT_EQ(plat::LoadModule(""), 0u);

  auto heap = std::make_unique<int>(1);
  int local = 0;
  // Heap and stack addresses are valid memory but belong to no module, so the answer is 0.
  EXPECT_EQ(plat::ModuleOf(heap.get()), 0u);
  EXPECT_EQ(plat::ModuleOf(&local), 0u);
  EXPECT_EQ(plat::ModuleOf(nullptr), 0u);
  EXPECT_EQ(plat::ModuleFileName(0), "");
}

}  // namespace
