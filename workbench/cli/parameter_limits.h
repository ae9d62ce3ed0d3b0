// The values of the host parameters that make sense for a run: a value
// outside them makes the libraries loop for ever, overflow or end with an
// error that names something else, so the command line refuses it.
#pragma once

#include <optional>
#include <string>

namespace wb {

// Why value `v` does not suit host parameter `k` (nothing when it does).
std::optional<std::string> ParameterProblem(int k, double v);

}  // namespace wb
