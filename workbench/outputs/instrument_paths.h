// The files of one instrument when a run opens several: the name given (or
// the default one) with the instrument's name before its extension,
// "two_circuits.png" -> "two_circuits-Ins2.png".
#pragma once

#include <string>

namespace wb {

// Empty stays empty (no such file).
std::string PerInstrumentPath(const std::string& path, const std::string& instrument);

}  // namespace wb
