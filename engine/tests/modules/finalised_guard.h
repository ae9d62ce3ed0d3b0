// A test module's check that it is not called once the process has run its
// static destructors: a library whose statics are gone can no longer answer,
// so a worker that still calls it at exit would crash a real host. The check
// makes such a call fail loudly instead of by chance.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace test_module {

inline bool& Finalised() {
  static bool finalised = false;  // trivially destroyed: readable to the end
  return finalised;
}

struct FinalisedGuard {
  ~FinalisedGuard() { Finalised() = true; }
};

inline void RefuseWhenFinalised(const char* entry) {
  if (!Finalised()) return;
  std::fprintf(stderr, "%s called after its module's static destructors ran\n", entry);
  std::abort();
}

}  // namespace test_module
