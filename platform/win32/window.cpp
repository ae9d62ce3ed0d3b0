// Windows and synchronous messages on real Windows windows.
//
// Every window is a message-only window (parent HWND_MESSAGE) of one private
// class, owned by the thread that created it; its handle is the HWND. Sends
// use SendMessageW, so the system hands a cross-thread send to the owner
// thread and lets a blocked sender serve the sends to its own windows.
// Messages in the application range (WM_USER up to the registered range)
// travel as themselves, so that any Windows code may send them; all others,
// and function calls, travel as a packet that the sender keeps on its stack
// during the send. The table of live windows decides what reaches a handler:
// a window leaves it when destroyed (from any thread) or when its thread
// ends, and a message arriving for a window no longer in it is answered 0.
//
// A library may carry its own copy of this layer. The windows of another
// copy are the system's windows of the same class name: they are found,
// sent to and enumerated through the system, and the message hook of the
// copy that serves the process sees their messages too. A window shown on
// the screen (screen_window.cpp) goes with its layer window.
#include "plat/window.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/window_dispatch.h"
#include "common/window_registry.h"
#include "plat/thread.h"
#include "process_services.h"
#include "screen_window.h"
#include "win32_api.h"

namespace plat {
namespace {

constexpr wchar_t kClassName[] = L"plat.window";
constexpr UINT kFirstRegisteredMessage = 0xC000;  // RegisterWindowMessage range

// A message or a function, carried by pointer through a send.
struct Packet {
  bool isMessage = true;
  uint32_t msg = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  const std::function<void()>* fn = nullptr;
  bool ran = false;     // the handler or function was reached
  intptr_t result = 0;
};

using WindowRegistry = common::WindowRegistry<>;
using WindowRecord = WindowRegistry::Entry;

WindowRegistry& Windows() {
  static WindowRegistry* windows = new WindowRegistry;  // lives for the process
  return *windows;
}

struct WindowTable {
  std::mutex mutex;
  std::unordered_map<uint64_t, HANDLE> wakeEvents;  // by thread id
};

WindowTable& Table() {
  static WindowTable* table = new WindowTable;  // lives for the process
  return *table;
}

// Private messages: a packet to run, and a destruction asked by another thread.
UINT PacketMessage() {
  static const UINT msg = RegisterWindowMessageW(L"plat.packet");
  return msg;
}
UINT DestroyRequestMessage() {
  static const UINT msg = RegisterWindowMessageW(L"plat.destroy");
  return msg;
}

bool TravelsAsItself(uint32_t msg) { return msg >= WM_USER && msg < kFirstRegisteredMessage; }

HWND AsHwnd(Hwnd hwnd) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(hwnd)); }
Hwnd AsHandle(HWND hwnd) { return static_cast<Hwnd>(reinterpret_cast<uintptr_t>(hwnd)); }

// Cross-thread sends this thread has served, for ProcessPendingMessages.
thread_local int servedSends = 0;

HINSTANCE ThisInstance();

// Whether the system's window is a window of this layer (of any copy).
bool IsLayerWindow(HWND hwnd) {
  wchar_t name[32] = {};
  return GetClassNameW(hwnd, name, 32) > 0 && std::wcscmp(name, kClassName) == 0;
}

// Whether the window was created by this copy of the layer.
bool IsOwnWindow(HWND hwnd) {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)) == ThisInstance();
}

bool Lookup(Hwnd hwnd, WindowRecord& out) {
  if (hwnd == 0 || ::IsWindow(AsHwnd(hwnd)) == FALSE) return false;
  if (Windows().Find(hwnd, out)) return true;
  // A window of another copy: the system knows its thread. This copy's own
  // windows that left the table are being destroyed.
  const HWND h = AsHwnd(hwnd);
  if (!IsLayerWindow(h) || IsOwnWindow(h)) return false;
  out = WindowRecord{};
  out.ownerThread = GetWindowThreadProcessId(h, nullptr);
  return out.ownerThread != 0;
}

// The message hook of the copy that serves the process, for a message to a
// window of this copy when another copy serves it (this copy's own hook runs
// in the dispatch).
void ObserveForProcess(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!win32::ServesProcess()) win32::Services().observeMessage(hwnd, msg, wparam, lparam);
}

// The window procedure of every window of the layer. No exception leaves it.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  try {
    const Hwnd handle = AsHandle(hwnd);
    if (msg == PacketMessage() || TravelsAsItself(msg)) {
      if (InSendMessage()) ++servedSends;
      std::shared_ptr<const WindowHandler> handler = Windows().HandlerOf(handle);
      if (!handler) return 0;  // destroyed while the send waited
      if (msg != PacketMessage()) {
        ObserveForProcess(handle, msg, wparam, lparam);
        return common::DispatchToHandler(handle, *handler, msg, wparam, lparam);
      }
      Packet& packet = *reinterpret_cast<Packet*>(wparam);
      packet.ran = true;
      if (packet.isMessage) {
        ObserveForProcess(handle, packet.msg, packet.wparam, packet.lparam);
        packet.result = common::DispatchToHandler(handle, *handler, packet.msg, packet.wparam, packet.lparam);
      } else {
        common::RunWindowFunction(*packet.fn);
      }
      return packet.result;
    }
    if (msg == DestroyRequestMessage()) {
      ::DestroyWindow(hwnd);
      return 0;
    }
    if (msg == WM_DESTROY) win32::ScreenWindowGone(handle);
    if (msg == WM_NCDESTROY) Windows().Take(handle);  // handler released outside the lock
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HINSTANCE ThisInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&WindowProc), &module);
  return module;
}

bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ThisInstance();
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// The calling thread's wake-up event (auto-reset), created on first use.
HANDLE MyWakeEvent() {
  thread_local HANDLE event = nullptr;
  if (event == nullptr) {
    event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (event == nullptr) return nullptr;
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.wakeEvents[Thread::CurrentThreadId()] = event;
  }
  return event;
}

// Sends a packet; returns whether it reached a handler.
bool SendPacket(Hwnd hwnd, Packet& packet) {
  SendMessageW(AsHwnd(hwnd), PacketMessage(), reinterpret_cast<WPARAM>(&packet), 0);
  return packet.ran;
}

// Sends and posted messages, and for windows on the screen their input,
// paints and timers.
constexpr UINT kWaitedFor = QS_ALLINPUT;

bool AnythingWaiting() { return HIWORD(GetQueueStatus(kWaitedFor)) != 0; }

}  // namespace

namespace win32 {

void ForgetThreadWindows(uint64_t threadId) {
  Windows().TakeThread(threadId);  // handlers released outside the lock
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto wake = table.wakeEvents.find(threadId);
  if (wake != table.wakeEvents.end()) {
    CloseHandle(wake->second);
    table.wakeEvents.erase(wake);
  }
}

namespace local {

void ObserveMessage(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // The dispatch runs the hook; an empty handler leaves the rest undone.
  static const WindowHandler none;
  common::DispatchToHandler(hwnd, none, msg, wparam, lparam);
}

}  // namespace local

}  // namespace win32

Hwnd CreateWindow(WindowHandler handler) {
  try {
    auto shared = std::make_shared<const WindowHandler>(std::move(handler));
    if (!RegisterWindowClass()) return 0;
    MyWakeEvent();
    HWND hwnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisInstance(), nullptr);
    if (hwnd == nullptr) {
      std::fprintf(stderr, "plat: CreateWindowExW failed (%lu)\n", GetLastError());
      return 0;
    }
    // A record left by a window of an ended thread with the same handle is
    // replaced; its handler is released outside the lock.
    Windows().Put(AsHandle(hwnd), WindowRecord{Thread::CurrentThreadId(), std::move(shared)});
    return AsHandle(hwnd);
  } catch (...) {
    return 0;
  }
}

void DestroyWindow(Hwnd hwnd) {
  try {
    std::optional<WindowRecord> record = Windows().Take(hwnd);
    if (!record) return;
    // Only the owner thread may destroy the system's window; another thread
    // asks it to, and the window answers nothing meanwhile.
    if (record->ownerThread == Thread::CurrentThreadId()) {
      ::DestroyWindow(AsHwnd(hwnd));
    } else {
      PostMessageW(AsHwnd(hwnd), DestroyRequestMessage(), 0, 0);
    }
  } catch (...) {
  }
}

bool IsWindow(Hwnd hwnd) {
  try {
    WindowRecord record;
    return Lookup(hwnd, record);
  } catch (...) {
    return false;
  }
}

uint64_t WindowThreadId(Hwnd hwnd) {
  try {
    WindowRecord record;
    return Lookup(hwnd, record) ? record.ownerThread : 0;
  } catch (...) {
    return 0;
  }
}

std::vector<Hwnd> ThreadWindows(uint64_t threadId) {
  std::vector<Hwnd> out;
  try {
    out = Windows().WindowsOf(threadId);
    // The windows of other copies: message-only windows of the layer's class
    // that this copy did not create.
    HWND after = nullptr;
    while ((after = FindWindowExW(HWND_MESSAGE, after, kClassName, nullptr)) != nullptr) {
      if (IsOwnWindow(after) || GetWindowThreadProcessId(after, nullptr) != threadId) continue;
      out.push_back(AsHandle(after));
    }
  } catch (...) {
    out.clear();
  }
  return out;
}

intptr_t SendMessage(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  try {
    WindowRecord record;
    if (!Lookup(hwnd, record)) return 0;
    if (TravelsAsItself(msg)) {
      return SendMessageW(AsHwnd(hwnd), msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
    }
    Packet packet;
    packet.msg = msg;
    packet.wparam = wparam;
    packet.lparam = lparam;
    return SendPacket(hwnd, packet) ? packet.result : 0;
  } catch (...) {
    return 0;
  }
}

bool CallOnWindowThread(Hwnd hwnd, std::function<void()> fn) {
  try {
    WindowRecord record;
    if (!Lookup(hwnd, record)) return false;
    if (record.ownerThread == Thread::CurrentThreadId()) {
      common::RunWindowFunction(fn);
      return true;
    }
    Packet packet;
    packet.isMessage = false;
    packet.fn = &fn;
    return SendPacket(hwnd, packet);
  } catch (...) {
    return false;
  }
}

int ProcessPendingMessages() {
  try {
    const int before = servedSends;
    MSG m;
    for (;;) {
      const int mark = servedSends;
      // Serves the sends waiting for this thread, then takes one posted message.
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);  // keys of a window on the screen give its characters
        DispatchMessageW(&m);
        continue;
      }
      if (servedSends == mark) break;  // nothing arrived during the last look
    }
    return servedSends - before;
  } catch (...) {
    return 0;
  }
}

bool WaitForMessages(int timeoutMs) {
  try {
    if (AnythingWaiting()) return true;
    HANDLE wake = MyWakeEvent();
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    MsgWaitForMultipleObjectsEx(wake != nullptr ? 1 : 0, wake != nullptr ? &wake : nullptr, timeout,
                                kWaitedFor, MWMO_INPUTAVAILABLE);
    return AnythingWaiting();
  } catch (...) {
    return false;
  }
}

void WakeThread(uint64_t threadId) {
  try {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.wakeEvents.find(threadId);
    if (it != table.wakeEvents.end()) SetEvent(it->second);
  } catch (...) {
  }
}

namespace {

// The thread WakeFromSignalHandler wakes (0: none).
std::atomic<uint64_t> signalTarget{0};

}  // namespace

void SetSignalWakeTarget() {
  MyWakeEvent();  // the event WakeThread sets
  signalTarget.store(Thread::CurrentThreadId(), std::memory_order_release);
}

void WakeFromSignalHandler() {
  // The run time calls the handlers of SIGINT and SIGBREAK on a thread of
  // their own, which may take the table's lock.
  const uint64_t target = signalTarget.load(std::memory_order_acquire);
  if (target != 0) WakeThread(target);
}

}  // namespace plat
