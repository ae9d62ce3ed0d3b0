#include "workbench/placing/designators.h"

#include <cctype>
#include <map>
#include <set>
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
  std::vector<uint16_t> out(requests.size(), 0);
  std::map<uint32_t, std::set<uint16_t>> used;
  std::vector<size_t> pending;
  for (size_t i = 0; i < requests.size(); ++i) {
    const auto& r = requests[i];
    if (r.wanted && *r.wanted != 0 && used[r.code].insert(*r.wanted).second)
      out[i] = *r.wanted;
    else
      pending.push_back(i);
  }
  for (size_t i : pending) {
    std::set<uint16_t>& taken = used[requests[i].code];
    uint32_t n = 1;
    while (n <= 65535 && taken.count(static_cast<uint16_t>(n)) != 0) ++n;
    if (n > 65535) throw std::runtime_error("more than 65535 components of one library");
    taken.insert(static_cast<uint16_t>(n));
    out[i] = static_cast<uint16_t>(n);
  }
  return out;
}

}  // namespace wb
