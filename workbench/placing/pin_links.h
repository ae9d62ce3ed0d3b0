// Turning nodes into pin links as a host records them: every pin names one
// other pin of its node. For a node with pins P0, P1, ... Pk (in the order
// of the components and their pins), P0 names P1 and every other pin names
// P0, so the P0-P1 connection is recorded on both pins and the others on one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wb {

struct PinRef {
  int component = 0;  // index of the placed component
  int pin = 0;        // pin index on it
  bool operator==(const PinRef&) const = default;
};

// pinNodes[c][p] is the node of pin p of component c. The result has the
// same shape: the pin each pin names, or nothing for the only pin of a node.
std::vector<std::vector<std::optional<PinRef>>> LinkPins(const std::vector<std::vector<std::string>>& pinNodes);

// Nodes that only one pin touches, in order of appearance.
std::vector<std::string> DanglingNodes(const std::vector<std::vector<std::string>>& pinNodes);

}  // namespace wb
