#include "workbench/placing/pin_links.h"

#include <gtest/gtest.h>

#include <set>

namespace wb {
namespace {

// Pins reachable from `start` when links are followed in both directions,
// the way a host's reader of the links has to walk them.
std::set<std::pair<int, int>> Reach(const std::vector<std::vector<std::optional<PinRef>>>& links, PinRef start) {
  std::set<std::pair<int, int>> seen{{start.component, start.pin}};
  bool grew = true;
  while (grew) {
    grew = false;
    for (size_t c = 0; c < links.size(); ++c) {
      for (size_t p = 0; p < links[c].size(); ++p) {
        if (!links[c][p]) continue;
        const std::pair<int, int> a{static_cast<int>(c), static_cast<int>(p)};
        const std::pair<int, int> b{links[c][p]->component, links[c][p]->pin};
        if (seen.count(a) != seen.count(b)) {
          seen.insert(a);
          seen.insert(b);
          grew = true;
        }
      }
    }
  }
  return seen;
}

TEST(PinLinks, EveryPinNamesAnotherPinOfItsNodeAndNodesStayApart) {
  // ground(1 pin), V1 in 0, R1 in a, VIns1 a b, C1 b 0, R2 b 0
  const std::vector<std::vector<std::string>> nodes = {
      {"0"}, {"in", "0"}, {"in", "a"}, {"a", "b"}, {"b", "0"}, {"b", "0"}};
  const auto links = LinkPins(nodes);
  ASSERT_EQ(links.size(), nodes.size());
  for (size_t c = 0; c < nodes.size(); ++c) {
    for (size_t p = 0; p < nodes[c].size(); ++p) {
      ASSERT_TRUE(links[c][p].has_value()) << c << "." << p;
      const PinRef to = *links[c][p];
      EXPECT_FALSE(to.component == static_cast<int>(c) && to.pin == static_cast<int>(p)) << "linked to itself";
      EXPECT_EQ(nodes[to.component][to.pin], nodes[c][p]) << c << "." << p;
    }
  }
  // Node 0 has four pins: the first two name each other, the rest name the first.
  EXPECT_EQ(*links[0][0], (PinRef{1, 1}));
  EXPECT_EQ(*links[1][1], (PinRef{0, 0}));
  EXPECT_EQ(*links[4][1], (PinRef{0, 0}));
  EXPECT_EQ(*links[5][1], (PinRef{0, 0}));
  // Walking the links from a pin reaches exactly the pins of its node.
  EXPECT_EQ(Reach(links, {0, 0}), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(Reach(links, {3, 1}), (std::set<std::pair<int, int>>{{3, 1}, {4, 0}, {5, 0}}));
}

TEST(PinLinks, ALonePinStaysUnlinkedAndBothPinsOnOneNodeNameEachOther) {
  const std::vector<std::vector<std::string>> nodes = {{"a", "a"}, {"x", "0"}, {"0"}};
  const auto links = LinkPins(nodes);
  EXPECT_EQ(*links[0][0], (PinRef{0, 1}));
  EXPECT_EQ(*links[0][1], (PinRef{0, 0}));
  EXPECT_FALSE(links[1][0].has_value());
  EXPECT_EQ(DanglingNodes(nodes), (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace wb
