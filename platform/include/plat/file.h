// Files: what replacing a file safely needs beyond the standard library,
// and opening a file by its UTF-8 name. Every path here is UTF-8.
#pragma once

#include <cstdio>
#include <string>

#include "plat/types.h"

namespace plat {

// [any thread] Opens the file `path` as std::fopen(path, mode) does where
// narrow names are UTF-8 (on Windows, through the UTF-16 name instead of
// the ANSI code page), or returns nullptr (errno says why).
PLAT_API std::FILE* OpenFile(const std::string& path, const char* mode);

// [any thread] Creates a new, empty file in `folder` whose name begins with
// `prefix` and ends with characters chosen so that no existing file has the
// name (created exclusively: two callers never get the same file). Returns
// its path; "" with `error` (the system's reason) when it cannot be created.
PLAT_API std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, std::string& error);

// [any thread] Creates a new, empty file that is to take the place of the
// file `path` (MoveFileOver): in the folder of `path`, named "." + the stem of
// its name + ".writing-" + characters that make the name unique + its
// extension (kept for writers that go by it), created exclusively. It has
// the permissions of the file at `path` from the start, or, where there is
// none, those of a file this process creates. Returns its path; "" with
// `error` (the system's reason) when it cannot be created.
PLAT_API std::string CreateReplacementFile(const std::string& path, std::string& error);

// [any thread] Renames the file `from` to `to`, replacing a file `to` in
// one step: `to` names the old file or the new one, never a part. False
// with `error` (the system's reason); both files stay then.
PLAT_API bool MoveFileOver(const std::string& from, const std::string& to, std::string& error);

// [any thread] Gives the file `to` the owner and group of the file `from`.
// True when `to` has them afterwards (also when nothing had to change);
// false when the system does not permit the change.
PLAT_API bool CopyFileOwner(const std::string& from, const std::string& to);

// [any thread] Opens `path` for writing from empty, as std::fopen(path,
// "wb") does, or returns nullptr (errno says why). A regular file already
// there with a single name, this process's owner and group is replaced by a
// new file with its permissions rather than cut to nothing: some file
// systems write a file cut to nothing out to the disk when it is closed,
// which costs a rewritten output more than writing it.
PLAT_API std::FILE* OpenForRewriting(const std::string& path);

// [any thread] Whether the files `first` and `second`, which need not
// exist, have one name as the system resolves names: the same absolute
// path, through the links of the folders there are (POSIX); on Windows the
// same full path as the system completes it (the current folder and drive,
// '/' for '\\', the dots and blanks that end a name dropped), whatever the
// case of its letters.
PLAT_API bool SameFileName(const std::string& first, const std::string& second);

// [any thread] Whether the system takes `path` for a device by its name
// alone: on Windows the reserved names NUL, CON, AUX, PRN, COM1..9 and
// LPT1..9, with an extension too ("nul.png"), name the device in any folder;
// on POSIX no name does (a device there is a file, as its status says).
PLAT_API bool IsDeviceName(const std::string& path);

// [any thread] Why the system allows no file the name `path` (its folders'
// names included), as "holds '?', which Windows allows in no file name"; ""
// when it allows it. Windows allows none of < > " | ? * and the control
// characters, and ':' only after a drive letter ("C:"): NTFS reads
// "x.csv:y" as a stream y hidden in the file x.csv. POSIX allows any name.
PLAT_API std::string FileNameFault(const std::string& path);

}  // namespace plat
