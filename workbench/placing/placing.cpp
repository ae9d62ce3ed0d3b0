/*
 * Fills one host component record per planned part, at the part's own index. PlaceComponents sizes
 * the table, then for each part sets code and kind, lets the library's MakeCompo build the record,
 * checks the pin count and writes designator, texts and links over the result. The first failure
 * returns at once, and the records handled up to then stay in the table.
 */
#include "workbench/placing/placing.h"

#include "host/entry_points.h"
#include "plat/module.h"
#include "workbench/netlist/settings_line.h"
#include "workbench/netlist/statements.h"
#include "workbench/cli/utf.h"

namespace wb {
namespace {

constexpr size_t kEntryUnits = 16;
// Position k takes the text's units from 16 * k on. Entry 1 is left out because it holds the
// dependency designator, so unit 16 goes to entry 2.
constexpr int kParamEntries[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void WriteEntry(AComposant& c, int entry, std::u16string_view text) {
  WriteField(c.ADonne[entry], kEntryUnits, text);
}

}  // namespace

bool WriteParamText(AComposant& c, const std::string& text) {
  const std::u16string t = ToUtf16(text);
  if (t.size() > std::size(kParamEntries) * kEntryUnits) return false;
  // Entries past the end of the text are written too, as empty text: 20 units put 16 in entry 0, 4
  // in entry 2 and nothing in the rest.
  for (size_t k = 0; k < std::size(kParamEntries); ++k) {
    const size_t from = k * kEntryUnits;
    WriteEntry(c, kParamEntries[k], from < t.size() ? std::u16string_view(t).substr(from, kEntryUnits) : u"");
  }
  return true;
}

bool PlaceComponents(const PlacementPlan& plan, const std::vector<InstrumentSettings>& settings, const LibrarySet& libs,
                     HostTables& tables, uint16_t language, std::string& error) {
  // MakeCompo takes the index as a uint16_t, so 65535 is the last index it can be given.
  if (plan.parts.size() > 65536) {
    error = "more than 65536 components";
    return false;
  }
  host::ResizeHostArray(tables.components, static_cast<int64_t>(plan.parts.size()));
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    const PlacedPart& p = plan.parts[i];
    const LibraryInfo& info = InfoOf(p.library);
    AComposant& a = tables.components.At(static_cast<int64_t>(i));
    // Code and kind must be set before MakeCompo runs: the call passes just the table and the
    // index, not the kind.
    a.RComposant = info.code;
    a.RNumCompo = p.kind;
    auto make = reinterpret_cast<TMakeCompo>(plat::GetProcAddress(libs.Handle(info.file), host::entry_names::kMakeCompo));
    if (make == nullptr || !make(0, static_cast<uint16_t>(i), &tables.components, 0, 0, 0, language)) {
      error = p.source + ": " + info.file + " cannot place it (MakeCompo " + (make ? "failed" : "missing") + ")";
      return false;
    }
    // Equal counts also keep the pin loop below within the pins the library made.
    if (a.RNbBorn != p.pinNodes.size()) {
      error = p.source + ": " + info.file + " places it with " + std::to_string(a.RNbBorn) + " pins, the netlist gives " +
              std::to_string(p.pinNodes.size());
      return false;
    }
    WriteField(a.RTypCompo, std::size(a.RTypCompo), ToUtf16(p.type));
    a.RangCompo = p.number;
    if (!p.paramText.empty() && !WriteParamText(a, p.paramText)) {
      error = p.source + ": the value text does not fit the host record";
      return false;
    }
    if (!p.dependency.empty()) WriteEntry(a, kEntryDependency, ToUtf16(p.dependency));
    for (size_t pin = 0; pin < p.pinNodes.size(); ++pin) {
      TBorne& b = a.RBorne[pin];
      const auto& link = plan.links[i][pin];
      if (!link) {
        b.LienCode = 0;
        b.LienRang = 0;
        b.LienBorn = 0;
        continue;
      }
      const PlacedPart& to = plan.parts[static_cast<size_t>(link->component)];
      // A link names its target by library code, designator number and pin, not by table index.
      b.LienCode = InfoOf(to.library).code;
      b.LienRang = to.number;
      b.LienBorn = static_cast<uint8_t>(link->pin);
    }
    if (p.instrument) {
      InstrumentSettings mine;
      // The source "VIns3" without its first letter is "Ins3", compared without regard to case.
      // The last match wins; with no match, default settings are written.
      for (const InstrumentSettings& s : settings)
        if (Lower(s.designator) == Lower(p.source.substr(1))) mine = s;
      const KeptTexts kept = ToKeptTexts(mine);
      WriteEntry(a, kEntryTimebase, kept.timebase);
      WriteEntry(a, kEntryDivide, kept.divide);
      WriteEntry(a, kEntryRange, kept.range);
    }
  }
  return true;
}

}  // namespace wb
