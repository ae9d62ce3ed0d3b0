// Background work a library hands to its host program: the host runs it on
// a thread of its own, which it joins before it ends, so that no such
// thread is still running while the process runs its exit handlers (the
// system's libraries free their data there). A host that offers no such
// thread leaves the work undone: it is work that only saves time later.
#pragma once

#include <functional>

#include "plat/types.h"

namespace plat {

// Runs the work on a thread of the host's; returns whether it was taken.
using BackgroundRunner = std::function<bool(std::function<void()> work)>;

// [any thread] The host's runner, installed once before the libraries are
// loaded (an empty one withdraws it).
PLAT_API void SetBackgroundRunner(BackgroundRunner runner);

// [any thread] Hands `work` to the host's runner: false when no runner is
// installed or it did not take the work (which then never runs).
PLAT_API bool RunInBackground(std::function<void()> work);

}  // namespace plat
