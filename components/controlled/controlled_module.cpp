// Exported entry points of controlled.dll.
#include "components/common/codes.h"
#include "components/common/entry_impl.h"
#include "components/controlled/controlled_calc.h"
#include "components/controlled/controlled_kinds.h"

namespace {

// The descriptor is a function-local static, initialised no later than the first call, so its
// users do not depend on initialisation order between source files; later calls return the same
// object.
const lscomp::ModuleDesc& Desc() {
  static const lscomp::ModuleDesc desc{
      "Controlled sources: voltage-controlled voltage and current sources, current-controlled voltage source",
      "Little scope workbench",
      "V1.0",
      "https://littlescope.example/components",
      "Controlled",
      lscomp::kControlledCode,
      lscomp::controlled::Kinds(),
      lscomp::controlled::Calc,
  };
  return desc;
}

}  // namespace

LSCOMP_DEFINE_ENTRY_POINTS(Desc())
