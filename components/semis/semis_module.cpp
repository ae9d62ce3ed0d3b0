// Exported entry points of semis.dll.
#include "components/common/codes.h"
#include "components/common/entry_impl.h"
#include "components/semis/semis_calc.h"
#include "components/semis/semis_kinds.h"

namespace {

const lscomp::ModuleDesc& Desc() {
  // Built on the first call, once even when threads arrive together; later calls return the same
  // object, so the reference holds until static destruction at exit.
  static const lscomp::ModuleDesc desc{
      "Junction diode",
      "Little scope workbench",
      "V1.0",
      "https://littlescope.example/components",
      "Semis",
      lscomp::kSemisCode,
      lscomp::semis::Kinds(),
      lscomp::semis::Calc,
  };
  return desc;
}

}  // namespace

LSCOMP_DEFINE_ENTRY_POINTS(Desc())
