#include "workbench/outputs/instrument_paths.h"

#include <filesystem>

namespace wb {

std::string PerInstrumentPath(const std::string& path, const std::string& instrument) {
  if (path.empty()) return path;
  const std::filesystem::path p(path);
  std::filesystem::path named = p;
  named.replace_filename(p.stem().string() + "-" + instrument + p.extension().string());
  return named.string();
}

}  // namespace wb
