// A small loadable module for the module and resource tests.
#include <cstdint>
#include <optional>
#include <string>

#include "plat/module.h"
#include "plat/resource.h"

extern "C" {

__attribute__((visibility("default"))) int ProbeAnswer() { return 42; }

// The module's own handle, as code inside it sees it.
__attribute__((visibility("default"))) uint64_t ProbeThisModule() { return PLAT_THIS_MODULE(); }

// Length of the module's own string `id`, looked up through its own handle;
// -1 when absent.
__attribute__((visibility("default"))) int ProbeString(int32_t id) {
  try {
    std::optional<std::u16string> s = plat::LoadString(PLAT_THIS_MODULE(), id);
    return s ? static_cast<int>(s->size()) : -1;
  } catch (...) {
    return -1;
  }
}

}
