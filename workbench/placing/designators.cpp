#include "workbench/placing/designators.h"

#include <cctype>
#include <unordered_map>
#include <stdexcept>

namespace wb {

Designator SplitName(const std::string& name, bool instrument) {
  size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  Designator d;
  d.type = instrument ? std::string("Ins") : name.substr(0, digits);
  if (!d.type.empty() && !instrument) d.type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d.type[0])));
  if (d.type.size() > kTypeTextUnits) d.type.resize(kTypeTextUnits);
  const std::string number = name.substr(digits);
  if (!number.empty() && number.size() <= 5) {
    const unsigned long v = std::stoul(number);
    if (v <= 65535) d.number = static_cast<uint16_t>(v);
  }
  return d;
}

std::vector<uint16_t> AssignNumbers(const std::vector<NumberRequest>& requests) {
  // Per code: which numbers are taken, and the lowest number that may still
  // be free. Numbers are only ever taken, so that bound never moves back and
  // all the free-number searches of a code together walk its numbers once.
  struct Numbers {
    std::vector<bool> taken = std::vector<bool>(65536, false);
    uint32_t lowestFree = 1;
  };
  std::unordered_map<uint32_t, Numbers> used;
  std::vector<uint16_t> out(requests.size(), 0);
  std::vector<size_t> pending;
  for (size_t i = 0; i < requests.size(); ++i) {
    const auto& r = requests[i];
    Numbers& n = used[r.code];
    if (r.wanted && *r.wanted != 0 && !n.taken[*r.wanted]) {
      n.taken[*r.wanted] = true;
      out[i] = *r.wanted;
    } else {
      pending.push_back(i);
    }
  }
  for (size_t i : pending) {
    Numbers& n = used[requests[i].code];
    while (n.lowestFree <= 65535 && n.taken[n.lowestFree]) ++n.lowestFree;
    if (n.lowestFree > 65535) throw std::runtime_error("more than 65535 components of one library");
    n.taken[n.lowestFree] = true;
    out[i] = static_cast<uint16_t>(n.lowestFree);
  }
  return out;
}

}  // namespace wb
