// The name of the file that is written beside another and then takes its
// place: ".NAME.writing-UNIQUE.EXT" in the same folder, hidden, and of the
// same type for programs that go by the extension.
#pragma once

#include <string>

namespace plat::common {

// `separators`: the characters that end a folder name in `path` ("/" or
// "/\\"); `unique`: the part that tells the attempts apart.
std::string ReplacementName(const std::string& path, const char* separators, const std::string& unique);

}  // namespace plat::common
