// Files: what replacing a file safely needs beyond the standard library.
#pragma once

#include <string>

#include "plat/types.h"

namespace plat {

// [any thread] Creates a new, empty file in `folder` whose name begins with
// `prefix` and ends with characters chosen so that no existing file has the
// name (created exclusively: two callers never get the same file). Returns
// its path; "" with `error` (the system's reason) when it cannot be created.
PLAT_API std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, std::string& error);

// [any thread] Gives the file `to` the owner and group of the file `from`.
// True when `to` has them afterwards (also when nothing had to change);
// false when the system does not permit the change.
PLAT_API bool CopyFileOwner(const std::string& from, const std::string& to);

}  // namespace plat
