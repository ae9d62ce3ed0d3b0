/*
 * Derives the path of a sibling file by cutting at the last separator and the name's last dot;
 * "d/a.tar.gz" with "7" gives "d/.a.tar.writing-7.gz".
 */
#include "common/replacement_name.h"

namespace plat::common {

std::string ReplacementName(const std::string& path, const char* separators, const std::string& unique) {
  const size_t slash = path.find_last_of(separators);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A dot at index 0 starts a hidden name, not an extension: ".rc" stays whole as the stem.
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : std::string();
  return folder + "." + stem + ".writing-" + unique + extension;
}

}  // namespace plat::common
