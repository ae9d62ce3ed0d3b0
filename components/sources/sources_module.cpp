// Exported entry points of sources.dll.
#include "components/common/codes.h"
#include "components/common/entry_impl.h"
#include "components/sources/sources_calc.h"
#include "components/sources/sources_kinds.h"

namespace {

const lscomp::ModuleDesc& Desc() {
  // Initialised by the first caller while any concurrent ones wait, then shared by all later
  // calls; the kinds table and Calc it refers to have static lifetime too.
  static const lscomp::ModuleDesc desc{
      "Voltage and current sources, current-controlled current source",
      "Little scope workbench",
      "V1.0",
      "https://littlescope.example/components",
      "Sources",
      lscomp::kSourcesCode,
      lscomp::sources::Kinds(),
      lscomp::sources::Calc,
  };
  return desc;
}

}  // namespace

LSCOMP_DEFINE_ENTRY_POINTS(Desc())
