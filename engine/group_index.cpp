/*
 * Sorts the pairs so that equal keys lie side by side, then notes each distinct key and where its
 * group begins; lookups bisect those keys.
 */
#include "engine/group_index.h"

#include <algorithm>

namespace engine {

void GroupIndex::Build(std::vector<std::pair<uint64_t, int32_t>> items) {
  std::sort(items.begin(), items.end());
  keys_.clear();
  starts_.clear();
  values_.clear();
  values_.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i == 0 || items[i].first != items[i - 1].first) {
      keys_.push_back(items[i].first);
      starts_.push_back(static_cast<int32_t>(i));
    }
    values_.push_back(items[i].second);
  }
  // Closing bound, since Group reads starts_[g + 1]: keys 5, 5, 9 give starts 0, 2, 3.
  starts_.push_back(static_cast<int32_t>(items.size()));
}

int32_t GroupIndex::Find(uint64_t key) const {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (it == keys_.end() || *it != key) return -1;
  return static_cast<int32_t>(it - keys_.begin());
}

}  // namespace engine
