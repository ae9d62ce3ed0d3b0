// Windows and synchronous messages, and the process-wide mouse cursor.
//
// A window is a message target with a handle and an owner thread (the thread
// that created it). Messages are only ever sent synchronously: the sender
// waits for the handler's result. Nothing is queued asynchronously.
//
// Handlers must not throw: an exception escaping a handler or a function run
// by CallOnWindowThread is caught here, reported on stderr and turned into a
// result of 0.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plat/types.h"

namespace plat {

// The window procedure: receives every message sent to the window, on the
// window's owner thread, and returns the message's result.
using WindowHandler = std::function<intptr_t(uint32_t msg, uintptr_t wparam, intptr_t lparam)>;

// Observer of every message sent to any window, called on the window's owner
// thread just before the window's handler.
using MessageHook = std::function<void(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam)>;

// [any thread] Creates a window owned by the calling thread. Never returns 0.
PLAT_API Hwnd CreateWindow(WindowHandler handler);

// [owner thread, or any thread] Destroys the window: later sends to it return
// 0, sends already waiting for the owner thread return 0 without reaching
// the handler. A handler call in progress finishes normally.
PLAT_API void DestroyWindow(Hwnd hwnd);

// [any thread] Whether the handle names a live window.
PLAT_API bool IsWindow(Hwnd hwnd);

// [any thread] Thread identifier (Thread::CurrentThreadId) of the window's
// owner, 0 for an invalid handle.
PLAT_API uint64_t WindowThreadId(Hwnd hwnd);

// [any thread] The live windows owned by the given thread, in no particular
// order. A host compares two such lists to find the windows a call created,
// as it would enumerate a thread's windows on the real system.
PLAT_API std::vector<Hwnd> ThreadWindows(uint64_t threadId);

// [any thread] Sends a message and returns the handler's result; 0 when the
// handle is unknown or destroyed. From the owner thread the handler is called
// directly. From another thread the call is handed to the owner thread and
// the sender blocks until the handler returns; while blocked, the sender runs
// the messages and calls sent to windows it owns itself, so two threads
// sending to each other never deadlock. The owner thread runs handed-over
// calls when it calls ProcessPendingMessages, RunMessageLoop, or is itself
// blocked in SendMessage / CallOnWindowThread. If the owner thread ends, the
// calls waiting for it return 0.
PLAT_API intptr_t SendMessage(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam);

// [any thread] Runs `fn` on the window's owner thread, synchronously, in the
// same way as SendMessage (directly when called from the owner thread). The
// message hook does not see it. Returns false, without running `fn`, when the
// window is unknown or destroyed (also when destroyed while waiting).
PLAT_API bool CallOnWindowThread(Hwnd hwnd, std::function<void()> fn);

// [any thread] Runs every message and call waiting for the calling thread's
// windows, including those that arrive while it runs. Returns how many ran.
PLAT_API int ProcessPendingMessages();

// [any thread] Waits until a message or call is waiting for the calling
// thread, WakeThread is called for it, or `timeoutMs` ms pass (negative: no
// time-out). Runs nothing. Returns whether something is waiting.
PLAT_API bool WaitForMessages(int timeoutMs);

// [any thread] Wakes WaitForMessages / RunMessageLoop on the thread with the
// given identifier, so that it re-evaluates its loop condition.
PLAT_API void WakeThread(uint64_t threadId);

// [any thread] Makes the calling thread the one WakeFromSignalHandler wakes
// (in place of any before it).
PLAT_API void SetSignalWakeTarget();

// [any thread, a signal handler too] Wakes the thread last named by
// SetSignalWakeTarget as WakeThread does, taking no lock and allocating
// nothing, so that a loop that sleeps until an event comes sees a signal
// noted by its handler. Nothing when no thread was named.
PLAT_API void WakeFromSignalHandler();

// [any thread, normally the user-interface thread] Runs the calling thread's
// messages as they arrive, sleeping in between, until keepRunning() returns
// false. keepRunning is evaluated before each wait and after each batch; a
// change made by another thread is seen after WakeThread or within 50 ms.
PLAT_API void RunMessageLoop(const std::function<bool()>& keepRunning);

// [any thread, normally the user-interface thread] As above, each wait
// lasting at most idleWaitMs() ms, asked after keepRunning (negative: until a
// message, a call or WakeThread comes). A loop whose condition only messages
// and WakeThread change sleeps without waking while nothing happens.
PLAT_API void RunMessageLoop(const std::function<bool()>& keepRunning, const std::function<int()>& idleWaitMs);

// [any thread] Installs the message hook (an empty function removes it).
// Returns nothing; the previous hook is dropped.
PLAT_API void SetMessageHook(MessageHook hook);

// Mouse cursor of the application: a process-wide value that the widget
// layer shows. 0 is the default arrow, -11 the hourglass.
constexpr int kCursorDefault = 0;
constexpr int kCursorHourglass = -11;
// [any thread]
PLAT_API void SetCursor(int cursor);
// [any thread]
PLAT_API int GetCursor();

}  // namespace plat
