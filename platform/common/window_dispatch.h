// Running a window message or a window function on the owner thread, the
// same on every system (not part of the layer's interface): the message hook
// first, then the window's handler; no exception escapes either.
#pragma once

#include <cstdint>
#include <functional>

#include "plat/window.h"

namespace plat::common {

// [window's owner thread] Runs `msg` through the current message hook, then
// through `handler`; returns the handler's result, or 0 when there is no
// handler or an exception was thrown (reported on stderr).
intptr_t DispatchToHandler(Hwnd hwnd, const WindowHandler& handler, uint32_t msg, uintptr_t wparam,
                           intptr_t lparam);

// [window's owner thread] Runs `fn` if it is set; an exception thrown by it
// is reported on stderr and swallowed.
void RunWindowFunction(const std::function<void()>& fn);

}  // namespace plat::common
