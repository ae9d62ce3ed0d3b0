// The text stack prepared on threads of the host's (PrepareText in
// widgets/draw/surface.h) and handed to the first thread that lays out text.
#pragma once

namespace widgets::draw {

// Makes the Pango font map that PrepareText filled the calling thread's
// default, when this is the first thread to lay out text since; waits for
// the preparation to stop first (it stops after the job in hand: the set-up
// the caller would wait for anyway, or one font or line; it takes no
// messages and waits for nothing, so the wait is short). Every
// other thread keeps Pango's own map of that thread. Cheap after the first
// call on a thread.
// [any thread]
void AdoptPreparedFonts();

}  // namespace widgets::draw
