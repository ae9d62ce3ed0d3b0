#include "workbench/outputs/netlist_names.h"

#include <unordered_map>

#include "plat/utf_text.h"

namespace wb {
namespace {

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Placed designator -> netlist name, for the parts whose two differ. The
// instruments keep their designators (the user names them so: Ins1), and
// parts that stand for several elements (coupled inductors) are left as
// placed.
std::unordered_map<std::string, std::string> Renamed(const PlacementPlan& plan) {
  std::unordered_map<std::string, std::string> map;
  for (const PlacedPart& p : plan.parts) {
    if (p.instrument || p.line == 0 || p.source.empty() || p.source.find(' ') != std::string::npos) continue;
    const std::string placed = p.Designator();
    if (placed != p.source) map.emplace(placed, p.source);
  }
  return map;
}

}  // namespace

std::string WithNetlistNames(std::string_view text, const PlacementPlan& plan) {
  const auto map = Renamed(plan);
  if (map.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      out += text[i++];
      continue;
    }
    size_t j = i;
    while (j < text.size() && IsWordChar(text[j])) ++j;
    const std::string word(text.substr(i, j - i));
    const auto it = map.find(word);
    out += it == map.end() ? word : it->second;
    i = j;
  }
  return out;
}

std::u16string WithNetlistNames(std::u16string_view text, const PlacementPlan& plan) {
  return plat::Utf16FromUtf8(WithNetlistNames(plat::Utf8FromUtf16(text), plan));
}

}  // namespace wb
