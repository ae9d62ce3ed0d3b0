// Exported entry points of passive.dll.
#include "components/common/codes.h"
#include "components/common/entry_impl.h"
#include "components/passive/passive_calc.h"
#include "components/passive/passive_kinds.h"

namespace {

// One shared descriptor ties the passive kinds to their Calc; the language initialises it once
// even when several threads make the first call together.
const lscomp::ModuleDesc& Desc() {
  static const lscomp::ModuleDesc desc{
      "Resistor, capacitor, inductor, coupled inductors",
      "Little scope workbench",
      "V1.0",
      "https://littlescope.example/components",
      "Passive",
      lscomp::kPassiveCode,
      lscomp::passive::Kinds(),
      lscomp::passive::Calc,
  };
  return desc;
}

}  // namespace

LSCOMP_DEFINE_ENTRY_POINTS(Desc())
