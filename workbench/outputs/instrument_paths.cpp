/*
 * Derives a separate output path for an instrument from a shared one.
 */
#include "workbench/outputs/instrument_paths.h"

#include <filesystem>

#include "plat/utf8_path.h"

namespace wb {

std::string PerInstrumentPath(const std::string& path, const std::string& instrument) {
  if (path.empty()) return path;
  const std::filesystem::path p = plat::PathFromUtf8(path);
  std::filesystem::path named = p;
  // The name goes between stem and extension: "run.csv" with "Ins3" gives "run-Ins3.csv", in the
  // same directory.
  named.replace_filename(plat::PathFromUtf8(plat::Utf8FromPath(p.stem()) + "-" + instrument +
                                            plat::Utf8FromPath(p.extension())));
  return plat::Utf8FromPath(named);
}

}  // namespace wb
