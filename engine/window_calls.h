// The worker's access to its instrument window.
#pragma once

#include <functional>

#include "engine/run_context.h"
#include "engine/run_window.h"

namespace engine {

// [worker] Runs fn on the window's thread and waits until it has run, if the
// window still exists and this run's worker is still the state's worker.
// Returns whether fn ran.
bool OnWindow(RunContext& ctx, const std::function<void(TRunWindow&)>& fn);

// [worker] The window caption (read once per run on the window's thread;
// empty when the window is gone).
const std::u16string& WindowCaption(RunContext& ctx);

}  // namespace engine
