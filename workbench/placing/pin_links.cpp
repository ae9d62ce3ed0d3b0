/*
 * Groups pins by node name and derives from that both the link of each pin and the nodes with a
 * single pin. CollectNodes does the grouping for LinkPins and DanglingNodes, so both see the pins
 * in the same order.
 */
#include "workbench/placing/pin_links.h"

#include <map>

namespace wb {
namespace {

// The pins of every node, in order of appearance, and the nodes in that order.
struct NodePins {
  std::vector<std::string> order;
  std::map<std::string, std::vector<PinRef>> pins;
};

NodePins CollectNodes(const std::vector<std::vector<std::string>>& pinNodes) {
  NodePins n;
  for (size_t c = 0; c < pinNodes.size(); ++c) {
    for (size_t p = 0; p < pinNodes[c].size(); ++p) {
      auto& list = n.pins[pinNodes[c][p]];
      // An empty list means the node is new, so each name enters `order` once; the map alone would
      // give the names sorted.
      if (list.empty()) n.order.push_back(pinNodes[c][p]);
      list.push_back({static_cast<int>(c), static_cast<int>(p)});
    }
  }
  return n;
}

}  // namespace

std::vector<std::vector<std::optional<PinRef>>> LinkPins(const std::vector<std::vector<std::string>>& pinNodes) {
  std::vector<std::vector<std::optional<PinRef>>> links(pinNodes.size());
  // Every slot starts empty, and the only pin of a node stays that way.
  for (size_t c = 0; c < pinNodes.size(); ++c) links[c].resize(pinNodes[c].size());
  const NodePins nodes = CollectNodes(pinNodes);
  for (const auto& [name, pins] : nodes.pins) {
    if (pins.size() < 2) continue;
    links[pins[0].component][pins[0].pin] = pins[1];
    // With pins (0,0), (1,0) and (2,1) on one node, the first names (1,0) and the other two name
    // (0,0).
    for (size_t i = 1; i < pins.size(); ++i) links[pins[i].component][pins[i].pin] = pins[0];
  }
  return links;
}

std::vector<std::string> DanglingNodes(const std::vector<std::vector<std::string>>& pinNodes) {
  const NodePins nodes = CollectNodes(pinNodes);
  std::vector<std::string> out;
  for (const std::string& name : nodes.order)
    if (nodes.pins.at(name).size() == 1) out.push_back(name);
  return out;
}

}  // namespace wb
