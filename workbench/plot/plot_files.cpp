/*
 * Accepts a path by its last four characters, in any case; a bare ".png" is too short.
 */
#include <cctype>

#include "workbench/plot/plot_render.h"

namespace wb {

bool IsPlotFileName(const std::string& path) {
  if (path.size() < 5) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg" || ext == ".png";
}

}  // namespace wb
