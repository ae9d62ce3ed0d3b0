// The standard input, output and error streams a program was started with.
#pragma once

#include <string>

#include "plat/types.h"

namespace plat {

// [main thread] Before the program opens any file or starts any thread:
// makes the standard streams fail their writes with the system's reason
// instead of ending the program or reaching another file.
// - A standard stream the program was started without (`>&-`) is held by a
//   stand-in that refuses its use (EBADF), so that no file, pipe or event
//   the program opens later takes its number and gets the text meant for
//   the stream.
// - A write to a pipe whose reader is gone (`| head -1`) fails with EPIPE
//   instead of ending the process with SIGPIPE, so that the program can
//   finish its files and say the stream failed.
// Nothing to do on Windows: the C runtime keeps the streams' numbers for
// them with or without a handle, and a closed pipe fails the write.
PLAT_API void HoldStandardStreams();

// [any thread] The standard streams that write into the regular file
// `path` (under any of its names: /dev/stdout, a link, the file's own
// name): 1 output, 2 error, 3 both, 0 neither. A file written in place of
// that one cuts off the streams' text and what the file held.
PLAT_API int StandardStreamOf(const std::string& path);

// [any thread] Whether standard input reads the regular file `path` (under
// any of its names): a netlist read from standard input (`run - < rc.cir`)
// is that file.
PLAT_API bool StandardInputReads(const std::string& path);

}  // namespace plat
