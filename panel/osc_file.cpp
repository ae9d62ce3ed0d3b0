#include "panel/osc_file.h"

#include <filesystem>
#include <system_error>

namespace panel {
namespace {

bool SafeNameUnit(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'-';
}

}  // namespace

std::optional<std::string> OscFileName(std::span<const char16_t, kTypeTextUnits> type_text,
                                       std::uint16_t number) {
  std::string name;
  for (char16_t c : type_text) {
    if (c == u'\0') break;
    if (!SafeNameUnit(c)) return std::nullopt;
    name.push_back(static_cast<char>(c));
  }
  name += std::to_string(number);
  name += ".Osc";
  return name;
}

void DeleteOscFile(std::span<const char16_t, kTypeTextUnits> type_text, std::uint16_t number) {
  const auto name = OscFileName(type_text, number);
  if (!name) return;
  std::error_code ignored;  // a missing file is the usual case
  const std::filesystem::path path(*name);
  // Only a file is deleted, never a folder that happens to carry the name.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) return;
  std::filesystem::remove(path, ignored);
}

}  // namespace panel
