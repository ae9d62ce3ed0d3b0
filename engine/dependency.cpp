// Dependency resolution: a record that depends on another component names it
// by designator (type name and number) in entry 1 of its component's ADonne.
#include <unordered_map>

#include "engine/assembly.h"
#include "engine/run_fault.h"

namespace engine {
namespace {

inline constexpr int kDependencyEntry = 1;  // ADonne entry holding the designator

// Key of a two-pin component by type name and number.
std::u16string DesignatorKey(std::u16string_view type, uint16_t number) {
  std::u16string key(type);
  key.push_back(u'\0');
  key.push_back(static_cast<char16_t>(number));
  return key;
}

}  // namespace

bool SplitDesignator(std::u16string_view name, std::u16string_view& type, uint16_t& number) {
  std::size_t k = name.size();
  while (k > 0 && name[k - 1] >= u'0' && name[k - 1] <= u'9') --k;
  if (k == 0 || k == name.size()) return false;  // only digits, or no number at the end
  uint32_t value = 0;
  for (std::size_t d = k; d < name.size(); ++d) {
    value = value * 10 + static_cast<uint32_t>(name[d] - u'0');
    if (value > 65535) ThrowOverflow(FaultSite::Dependency, -1);
  }
  type = name.substr(0, k);
  number = static_cast<uint16_t>(value);
  return true;
}

void ResolveDependencies(std::span<const AComposant> components, std::span<RComposant> records,
                         const std::vector<int32_t>& AiRi) {
  // Two-pin components by designator, in table order; built on first need.
  std::unordered_map<std::u16string, std::vector<int32_t>> twoPin;
  bool built = false;
  for (std::size_t r = 0; r < records.size(); ++r) {
    RComposant& rec = records[r];
    if (rec.LienCompo != host::kUnresolvedLink) continue;
    const int32_t c = rec.AffiCompo;
    if (c < 0 || static_cast<std::size_t>(c) >= components.size())
      ThrowRange(FaultSite::RecordIndex, static_cast<int64_t>(r));
    const std::u16string name(host::FieldText(host::ADonneEntry(components[c], kDependencyEntry)));
    std::u16string_view type;
    uint16_t number = 0;
    if (!SplitDesignator(name, type, number)) continue;  // left unresolved
    if (!built) {
      for (std::size_t j = 0; j < components.size(); ++j) {
        const AComposant& a = components[j];
        if (a.RNbBorn != 2) continue;
        twoPin[DesignatorKey(host::FieldText(a.RTypCompo), a.RangCompo)].push_back(static_cast<int32_t>(j));
      }
      built = true;
    }
    auto it = twoPin.find(DesignatorKey(type, number));
    if (it == twoPin.end()) continue;
    // The last matching component other than the record's own wins.
    const std::vector<int32_t>& matches = it->second;
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
      if (*m == c) continue;
      rec.LienCompo = AiRi.at(static_cast<std::size_t>(*m)) - static_cast<int32_t>(r);
      break;
    }
  }
}

Flow ResolveDependencies(RunContext& ctx) {
  ResolveDependencies(PlacedComponents(ctx), Records(ctx), ctx.AiRi);
  return Flow::Continue;
}

}  // namespace engine
