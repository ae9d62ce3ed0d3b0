// The run on the screen (--window): the host's window with its message area
// and the instrument window as real windows, live during the run and open
// after it until the user closes them.
#pragma once

namespace wb {

struct RunContext;

// [ui thread] A pass: connects to the screen and shows the host's window.
// Without a screen it says so and the run goes on headless. Always
// continues.
int OpenScreen(RunContext& ctx);

// [ui thread] After the run: handles the windows' messages and input until
// the user closes the instrument window, or the host's window (which
// switches the instrument off and closes it), or switches an instrument on
// again: then true, for its run to be recorded, and called again after it.
bool KeepOpenUntilClosed(RunContext& ctx);

// [ui thread] Takes the host's window off the screen and disconnects.
void CloseScreen(RunContext& ctx);

}  // namespace wb
