// The console a program writes its UTF-8 text to.
#pragma once

#include "plat/types.h"

namespace plat {

// What UseUtf8Console changed, for RestoreConsole: 0 when nothing.
using ConsoleState = unsigned;

// [main thread] Makes the console the program writes to show the program's
// UTF-8 text as UTF-8 and returns what it was before. On Windows a console
// reads the bytes written to it in its output code page (an OEM one unless
// set), which would turn every non-ASCII character into others; output
// redirected to a file or a pipe is bytes either way. Nothing to do on POSIX,
// where the terminal takes the bytes as they are.
PLAT_API ConsoleState UseUtf8Console();

// [main thread] Gives the console back what UseUtf8Console found, once the
// program's text has been flushed: the console's code page outlives the
// program otherwise, for every later program in it.
PLAT_API void RestoreConsole(ConsoleState before);

}  // namespace plat
