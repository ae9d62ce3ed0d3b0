// Record indices grouped by a 64-bit key, each group in increasing order.
//
// Built once from (key, value) pairs and then read only: a lookup is a binary
// search over the distinct keys, a group a contiguous span. The walks of the
// topology use it in place of a scan over every record.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class GroupIndex {
 public:
  // Sorts `items` by key, then value, and builds the groups from them.
  void Build(std::vector<std::pair<uint64_t, int32_t>> items);

  // Number of a key's group, or -1 when no item has that key.
  int32_t Find(uint64_t key) const;
  // The values of group g, in increasing order.
  std::span<const int32_t> Group(int32_t g) const {
    return {values_.data() + starts_[g], values_.data() + starts_[g + 1]};
  }
  int32_t GroupCount() const { return static_cast<int32_t>(keys_.size()); }

 private:
  std::vector<uint64_t> keys_;    // distinct keys, ascending
  std::vector<int32_t> starts_;   // group g is values_[starts_[g] .. starts_[g+1])
  std::vector<int32_t> values_;
};

}  // namespace engine
