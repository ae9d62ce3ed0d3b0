/*
 * Puts the settings into the netlist text as it stands now, by way of a temporary file beside the
 * original. The tests that can refuse the save come first, so the netlist is untouched until the
 * new text is complete in the temporary file. From there either a rename puts that file in place,
 * or the real file is rewritten.
 */
#include "workbench/outputs/settings_saving.h"

#include <filesystem>

#include "plat/file.h"
#include "plat/utf8_path.h"
#include "workbench/netlist/settings_line.h"
#include "workbench/outputs/output_file.h"
#include "workbench/run/netlist_file.h"

namespace fs = std::filesystem;

namespace wb {

bool SaveSettings(const std::string& path, const InstrumentSettings& s, std::string_view anchor, std::string& error) {
  std::error_code ec;
  const fs::path real = fs::canonical(plat::PathFromUtf8(path), ec);  // through symbolic links
  if (ec) {
    error = "cannot be found: " + ec.message();
    return false;
  }
  const std::string realName = plat::Utf8FromPath(real);
  std::string now;
  if (!ReadNetlistFile(realName, now, error)) return false;
  std::string why;
  const std::optional<std::string> text = RewriteSettings(now, s, anchor, why);
  if (!text) {
    error = "changed during the run: " + why + "; the settings are not saved and the file is kept as it is";
    return false;
  }
  // Tested before the write permission, so a read-only file that already holds the settings counts
  // as saved.
  if (*text == now) return true;  // the file holds these settings already: it is not written
  // On POSIX systems a rename needs rights on the folder only, so without this test a read-only
  // file could be replaced.
  if (!MayWriteFile(realName, why)) {
    error = why + "; the settings are not saved";
    return false;
  }
  // It is made in the same folder because a rename cannot cross file systems.
  const std::string temp =
      plat::CreateUniqueFile(plat::Utf8FromPath(real.parent_path()),
                             "." + plat::Utf8FromPath(real.filename()) + ".saving-", why);
  if (temp.empty()) {
    error = "cannot be written: no file for the new text beside it (" + why + ")";
    return false;
  }
  const fs::path tempPath = plat::PathFromUtf8(temp);
  if (!WriteWholeFile(temp, *text, why)) {
    fs::remove(tempPath, ec);
    error = "cannot be written: " + why + "; the file is kept as it was";
    return false;
  }
  // A rename would leave the other hard links on the old text, hence the count of 1. A failed
  // count returns the largest integer and so leads to the rewrite in place.
  const bool replace = fs::hard_link_count(real, ec) == 1 && plat::CopyFileOwner(realName, temp);
  if (replace) {
    // The mode is set before the rename, so the real name does not show the temporary file's mode
    // in between.
    fs::permissions(tempPath, fs::status(real, ec).permissions(), fs::perm_options::replace, ec);
    if (!ec) fs::rename(tempPath, real, ec);
    if (ec) {
      fs::remove(tempPath, ec);
      error = "cannot be replaced: " + ec.message() + "; the file is kept as it was";
      return false;
    }
    return true;
  }
  // Several names, or an owner this user cannot give a new file: the file
  // itself takes the new text; the copy beside it stays should that fail.
  if (!WriteWholeFile(realName, *text, why)) {
    error = "cannot be written: " + why + "; its new text is in " + temp;
    return false;
  }
  fs::remove(tempPath, ec);
  return true;
}

}  // namespace wb
