// Exported entry points of basis.dll.
#include "components/basis/basis_calc.h"
#include "components/basis/basis_kinds.h"
#include "components/common/codes.h"
#include "components/common/entry_impl.h"

namespace {

// Built on the first call and kept until the module unloads; C++ guards initialisation of a local
// static, so entry points arriving together on several threads share one finished table.
const lscomp::ModuleDesc& Desc() {
  static const lscomp::ModuleDesc desc{
      "Ground and measuring shunt",
      "Little scope workbench",
      "V1.0",
      "https://littlescope.example/components",
      "Basis",
      lscomp::kBasisCode,
      lscomp::basis::Kinds(),
      lscomp::basis::Calc,
  };
  return desc;
}

}  // namespace

LSCOMP_DEFINE_ENTRY_POINTS(Desc())
