// Windows and synchronous messages between threads.
//
// Every thread that owns a window or sends to another thread's window has a
// queue of calls handed to it. A cross-thread send puts a call into the
// owner's queue and then serves its own queue until the call is done, so
// that a thread blocked in a send still answers sends addressed to it.
//
// A handed-over call lives on the sender's stack (the sender waits until it
// is done); its request is copied into the owner's one-call slot, or when
// that is taken the call is linked into the owner's list: a send allocates
// nothing, and the usual stream of sends from one worker takes no lock.
// A thread keeps a copy of the table entry of the window it sent to last,
// valid while no window comes or goes, so that a stream of sends to one
// window does not take the table's lock (shared by every thread) each time.
// Each queue has one wake-up (posix/queue_wakeup.h) for everything its
// thread waits for: a new call, the reply to its own send, WakeThread.
#include "plat/window.h"


#include <sched.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/window_dispatch.h"
#include "common/window_registry.h"
#include "plat/thread.h"
#include "posix/display_wait.h"
#include "posix/queue_wakeup.h"

namespace plat {
namespace {

struct ThreadQueue;

struct PendingCall;

// What the owner thread needs of a call: what to run and where to answer.
struct Request {
  Hwnd hwnd = 0;
  bool isMessage = true;  // message to the handler, or a function to run
  uint32_t msg = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  const std::function<void()>* fn = nullptr;
  PendingCall* call = nullptr;     // the answer goes there
  ThreadQueue* replyTo = nullptr;  // the sender's queue, alive while the sender waits
};

// One call handed from a sender to a window's owner thread; on the sender's
// stack until `done`.
struct PendingCall {
  Request request;
  PendingCall* next = nullptr;  // link in the owner's queue, under its mutex
  // Written by the owner thread before `done`, read by the sender after it:
  bool ran = false;  // the handler or function was reached
  intptr_t result = 0;
  std::atomic<bool> done{false};  // watched by the sender's wait
};

struct ThreadQueue {
  uint64_t threadId = 0;
  std::atomic<bool> woken{false};
  posix::QueueWakeup wakeup;  // WakeThread, and a sleeping waiter's new call or reply
  // The list and what guards it, together on one cache line.
  alignas(64) std::mutex mutex;  // guards the list and `closed`
  PendingCall* head = nullptr;
  PendingCall* tail = nullptr;
  bool closed = false;                // owner thread has ended
  std::atomic<bool> hasCalls{false};  // the list is not empty (looked at without the mutex); watched
  // The quick way in, one call at a time: its request copied into this
  // cache line, so that the owner reads it together with the flag that
  // announces it, and no lock is taken. A sender claims the slot, writes the
  // request and sets `full`; the owner copies the request out and frees the
  // slot. Calls that find it claimed go to the list. Once the owner thread
  // ends the slot stays claimed.
  struct alignas(64) Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> full{false};  // watched
    Request request;
  } slot;
  // Owners of windows this thread sent to that are still answering it after
  // it saw the answer; the thread's end waits for them. Written by those
  // owners only, on a line of its own.
  alignas(64) std::atomic<int> answering{0};
};

// Live windows, each with its owner thread's queue.
using WindowRegistry = common::WindowRegistry<std::shared_ptr<ThreadQueue>>;
using WindowRecord = WindowRegistry::Entry;

WindowRegistry& Windows() {
  static WindowRegistry* windows = new WindowRegistry;  // lives for the process
  return *windows;
}

struct QueueTable {
  std::mutex mutex;
  std::unordered_map<uint64_t, std::weak_ptr<ThreadQueue>> queues;  // by thread id
};

QueueTable& Table() {
  static QueueTable* table = new QueueTable;  // lives for the process
  return *table;
}

// Counts the changes of the table of windows (a window created or
// destroyed, a thread's windows taken), each counted after it is made: a
// copy of an entry taken while the count read `n` holds while it still reads
// `n`.
std::atomic<uint64_t> windowsChanged{0};

void WindowsChanged() { windowsChanged.fetch_add(1, std::memory_order_release); }

// Set when the thread's RecentWindow is destroyed (its thread ends, or for
// the main thread, the process exits): what runs after that, such as the
// destructors of static windows, looks windows up without it.
thread_local bool recentWindowGone = false;

// The entry a thread looked up last, with the count it was taken at.
struct RecentWindow {
  Hwnd hwnd = 0;
  uint64_t changes = 0;
  bool live = false;
  WindowRegistry::Entry record;
  RecentWindow() = default;
  RecentWindow(const RecentWindow&) = delete;  // one per thread: its end is its destructor's
  RecentWindow& operator=(const RecentWindow&) = delete;
  ~RecentWindow() { recentWindowGone = true; }
};

thread_local RecentWindow recentWindow;

// [any thread] The entry of a live window, or null; from the calling
// thread's copy while no window came or went since it was taken (in
// `fallback` once that copy is gone). The handler is there for the owner
// thread only. The entry is replaced by the thread's
// next lookup: a caller that calls out (a handler may send on) first copies
// what it needs.
const WindowRegistry::Entry* Lookup(Hwnd hwnd, WindowRegistry::Entry& fallback) {
  if (recentWindowGone) return Windows().Find(hwnd, fallback) ? &fallback : nullptr;
  RecentWindow& recent = recentWindow;
  const uint64_t changes = windowsChanged.load(std::memory_order_acquire);
  if (recent.hwnd != hwnd || recent.changes != changes) {
    recent.record = {};
    recent.live = Windows().Find(hwnd, recent.record);
    // Only the owner thread runs the handler: another thread's copy does
    // not hold it, so it goes when its window does.
    if (recent.live && recent.record.ownerThread != Thread::CurrentThreadId()) recent.record.handler.reset();
    recent.hwnd = hwnd;
    recent.changes = changes;
  }
  return recent.live ? &recent.record : nullptr;
}

// Window handles run 0x10000, 0x10002, ...
std::atomic<Hwnd> nextHwnd{0x10000};

void CloseQueue(const std::shared_ptr<ThreadQueue>& queue);

// The calling thread's queue, created on first use and closed when the
// thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    CloseQueue(queue);
    // An owner that answered this thread's last send may not yet have
    // looked whether it sleeps: a few instructions.
    while (queue->answering.load(std::memory_order_acquire) != 0) sched_yield();
  }
};

thread_local QueueHolder currentQueue;

const std::shared_ptr<ThreadQueue>& MyQueue() {
  if (!currentQueue.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = Thread::CurrentThreadId();
    QueueTable& table = Table();
    {
      std::lock_guard lock(table.mutex);
      table.queues[queue->threadId] = queue;
    }
    currentQueue.queue = std::move(queue);
  }
  return currentQueue.queue;
}

// [owner thread] Hands the result back. The sender may return (and its
// stack frame with `call` go) as soon as `done` is set, so the call is not
// touched after that; the sender's thread does not end (its queue stays)
// until `answering` is back to zero.
void Complete(const Request& request, bool ran, intptr_t result) {
  ThreadQueue& reply = *request.replyTo;
  PendingCall& call = *request.call;
  reply.answering.fetch_add(1, std::memory_order_relaxed);
  call.ran = ran;
  call.result = result;
  call.done.store(true, std::memory_order_seq_cst);
  reply.wakeup.NotifyIfSleeping();
  reply.answering.fetch_sub(1, std::memory_order_release);
}

bool RunFunction(const std::function<void()>& fn) {
  common::RunWindowFunction(fn);
  return true;
}

// Runs one handed-over call on the owner thread and replies to its sender.
void Serve(const Request& call) {
  WindowRecord fallback;
  const WindowRecord* record = Lookup(call.hwnd, fallback);
  // Held while it runs: the handler may destroy its own window.
  std::shared_ptr<const WindowHandler> handler = record != nullptr ? record->handler : nullptr;
  if (!handler) {
    Complete(call, false, 0);  // destroyed while waiting
    return;
  }
  if (call.isMessage) {
    intptr_t result = common::DispatchToHandler(call.hwnd, *handler, call.msg, call.wparam, call.lparam);
    Complete(call, true, result);
  } else {
    RunFunction(*call.fn);
    Complete(call, true, 0);
  }
}

// Whether calls wait in the slot or the list (looked at without the lock).
bool HasCalls(const ThreadQueue& queue) {
  return queue.slot.full.load(std::memory_order_acquire) || queue.hasCalls.load(std::memory_order_acquire);
}

// [owner thread] Takes the next call, from the slot or else the list.
bool TakeOne(ThreadQueue& queue, Request& out) {
  if (queue.slot.full.load(std::memory_order_acquire)) {
    out = queue.slot.request;
    queue.slot.full.store(false, std::memory_order_relaxed);
    queue.slot.claimed.store(false, std::memory_order_release);
    return true;
  }
  if (!queue.hasCalls.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(queue.mutex);
  PendingCall* call = queue.head;
  if (call == nullptr) return false;
  queue.head = call->next;
  if (queue.head == nullptr) {
    queue.tail = nullptr;
    queue.hasCalls.store(false, std::memory_order_relaxed);
  }
  call->next = nullptr;
  out = call->request;
  return true;
}

// Hands `call` to the owner: through its slot when free, else linked at the
// end of its list; false when the owner has ended.
bool Append(ThreadQueue& owner, PendingCall& call) {
  bool expected = false;
  if (!owner.slot.claimed.load(std::memory_order_relaxed) &&
      owner.slot.claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
    owner.slot.request = call.request;
    owner.slot.full.store(true, std::memory_order_seq_cst);
    owner.wakeup.NotifyIfSleeping();
    return true;  // an owner that has ended answers it from CloseQueue
  }
  {
    std::lock_guard lock(owner.mutex);
    if (owner.closed) return false;
    if (owner.tail != nullptr) {
      owner.tail->next = &call;
    } else {
      owner.head = &call;
    }
    owner.tail = &call;
    owner.hasCalls.store(true, std::memory_order_seq_cst);
  }
  owner.wakeup.NotifyIfSleeping();
  return true;
}

void CloseQueue(const std::shared_ptr<ThreadQueue>& queue) {
  PendingCall* orphans = nullptr;
  {
    std::lock_guard lock(queue->mutex);
    queue->closed = true;
    orphans = queue->head;
    queue->head = queue->tail = nullptr;
    queue->hasCalls.store(false, std::memory_order_relaxed);
  }
  while (orphans != nullptr) {
    PendingCall* call = orphans;
    orphans = call->next;  // read before Complete lets the sender go
    Complete(call->request, false, 0);
  }
  // The slot is claimed for good; a call in it (or being written into it)
  // is answered as not reached.
  ThreadQueue::Slot& slot = queue->slot;
  for (;;) {
    bool expected = false;
    if (slot.claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) break;
    if (slot.full.load(std::memory_order_acquire)) {
      const Request request = slot.request;
      slot.full.store(false, std::memory_order_relaxed);
      Complete(request, false, 0);
      break;  // claimed stays set: now by this thread
    }
    sched_yield();  // a sender is writing its request: a few instructions
  }
  std::vector<WindowRecord> doomed = Windows().TakeThread(queue->threadId);  // released last
  WindowsChanged();
  QueueTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto q = table.queues.find(queue->threadId);
  if (q != table.queues.end() && q->second.lock() == queue) table.queues.erase(q);
}

// Hands a call to the window's owner and serves the caller's own queue
// until it is done. Returns whether the call reached the window. `owner` is
// used only to hand the call over, before any call is served here: a
// caller may pass the queue of the entry from Lookup, which the lookups of
// the calls served may replace, without a reference of its own (a locked
// instruction, which would make the send wait for this thread's earlier
// stores to reach the other processors before the call is handed over).
bool SendAcross(ThreadQueue& owner, PendingCall& call) {
  ThreadQueue& self = *MyQueue();
  call.request.call = &call;
  call.request.replyTo = &self;
  if (!Append(owner, call)) return false;
  while (!call.done.load(std::memory_order_acquire)) {
    if (Request incoming; TakeOne(self, incoming)) {
      Serve(incoming);
      continue;
    }
    self.wakeup.Wait(-1, {&call.done, &self.hasCalls, &self.slot.full});
  }
  return call.ran;
}

// The screen's events are handled when the wait saw them or a repaint
// became due, and otherwise every few milliseconds while calls keep arriving,
// so that input and repaints go on during a stream of messages without a
// look at the connection for every message.
constexpr auto kDisplayTurn = std::chrono::milliseconds(4);
thread_local bool displayDue = true;
thread_local std::chrono::steady_clock::time_point nextDisplayTurn{};

}  // namespace

Hwnd CreateWindow(WindowHandler handler) {
  auto shared = std::make_shared<const WindowHandler>(std::move(handler));
  std::shared_ptr<ThreadQueue> owner = MyQueue();
  const Hwnd hwnd = nextHwnd.fetch_add(2);
  const uint64_t ownerThread = owner->threadId;
  Windows().Put(hwnd, WindowRecord{ownerThread, std::move(shared), std::move(owner)});
  WindowsChanged();
  return hwnd;
}

void DestroyWindow(Hwnd hwnd) {
  posix::ForgetPresentation(hwnd);
  Windows().Take(hwnd);  // its handler is released outside the table's lock
  WindowsChanged();
  if (!recentWindowGone && recentWindow.hwnd == hwnd) {
    // Its handler goes now, not at this thread's next lookup.
    recentWindow.hwnd = 0;
    recentWindow.live = false;
    recentWindow.record = {};
  }
}

bool IsWindow(Hwnd hwnd) {
  return Windows().Contains(hwnd);
}

uint64_t WindowThreadId(Hwnd hwnd) {
  WindowRecord fallback;
  const WindowRecord* record = Lookup(hwnd, fallback);
  return record != nullptr ? record->ownerThread : 0;
}

std::vector<Hwnd> ThreadWindows(uint64_t threadId) {
  std::vector<Hwnd> out;
  try {
    out = Windows().WindowsOf(threadId);
  } catch (...) {
    out.clear();
  }
  return out;
}

intptr_t SendMessage(Hwnd hwnd, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  try {
    WindowRecord fallback;
    const WindowRecord* record = Lookup(hwnd, fallback);
    if (record == nullptr) return 0;
    if (record->ownerThread == Thread::CurrentThreadId()) {
      const std::shared_ptr<const WindowHandler> handler = record->handler;
      return common::DispatchToHandler(hwnd, *handler, msg, wparam, lparam);
    }
    ThreadQueue& owner = *record->extra;
    PendingCall call;
    call.request.hwnd = hwnd;
    call.request.msg = msg;
    call.request.wparam = wparam;
    call.request.lparam = lparam;
    if (!SendAcross(owner, call)) return 0;
    return call.result;
  } catch (...) {
    return 0;
  }
}

bool CallOnWindowThread(Hwnd hwnd, std::function<void()> fn) {
  try {
    WindowRecord fallback;
    const WindowRecord* record = Lookup(hwnd, fallback);
    if (record == nullptr) return false;
    if (record->ownerThread == Thread::CurrentThreadId()) return RunFunction(fn);
    ThreadQueue& owner = *record->extra;
    PendingCall call;
    call.request.hwnd = hwnd;
    call.request.isMessage = false;
    call.request.fn = &fn;
    return SendAcross(owner, call);
  } catch (...) {
    return false;
  }
}

int ProcessPendingMessages() {
  try {
    const std::shared_ptr<ThreadQueue>& self = MyQueue();
    const bool display = posix::DisplayFd() >= 0;
    auto turn = [&] {
      if (!display) return;
      const auto now = std::chrono::steady_clock::now();
      if (!displayDue && now < nextDisplayTurn) return;
      displayDue = false;
      nextDisplayTurn = now + kDisplayTurn;
      posix::ServeDisplay();
    };
    turn();
    int count = 0;
    Request call;
    while (TakeOne(*self, call)) {
      Serve(call);
      ++count;
      turn();
    }
    return count;
  } catch (...) {
    return 0;
  }
}

namespace {

// The wait of a thread connected to the screen: the queue's wake-up and the
// display's connection together, no longer than until the next repaint is
// due. Returns whether the display has something to handle.
bool WaitWithDisplay(ThreadQueue& self, int displayFd, int wait) {
  const int limit = posix::DisplayWaitLimitMs();
  if (limit == 0) return true;
  if (wait < 0 || (limit >= 0 && limit < wait)) wait = limit;
  // The queue's own wait, sleeping on the display's connection as well; a
  // wait that ran out is the next repaint falling due.
  bool displayReady = false;
  const bool woken = self.wakeup.Wait(wait, displayFd, displayReady, {&self.hasCalls, &self.slot.full});
  return displayReady || (!woken && wait >= 0 && wait == limit);
}

}  // namespace

bool WaitForMessages(int timeoutMs) {
  try {
    ThreadQueue& self = *MyQueue();
    // A call already waiting needs no reading of the clock.
    const bool waiting = HasCalls(self) || self.woken.load(std::memory_order_acquire);
    const auto deadline =
        waiting ? std::chrono::steady_clock::time_point{}
                : std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (HasCalls(self) || self.woken.load(std::memory_order_acquire)) break;
      int wait = -1;
      if (timeoutMs >= 0) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        // Rounded up, so that the wait does not end just before the deadline.
        wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
      }
      if (const int displayFd = posix::DisplayFd(); displayFd >= 0) {
        if (WaitWithDisplay(self, displayFd, wait)) {
          displayDue = true;
          break;
        }
        continue;
      }
      self.wakeup.Wait(wait, {&self.hasCalls, &self.slot.full});
    }
    self.woken.store(false, std::memory_order_relaxed);
    return HasCalls(self) || (displayDue && posix::DisplayFd() >= 0);
  } catch (...) {
    return false;
  }
}

void WakeThread(uint64_t threadId) {
  try {
    std::shared_ptr<ThreadQueue> queue;
    {
      QueueTable& table = Table();
      std::lock_guard lock(table.mutex);
      auto it = table.queues.find(threadId);
      if (it != table.queues.end()) queue = it->second.lock();
    }
    if (!queue) return;
    queue->woken.store(true, std::memory_order_release);
    queue->wakeup.Notify();
  } catch (...) {
  }
}

namespace {

// The queue WakeFromSignalHandler wakes. Every queue ever named stays alive
// for the process (a handler may be using one as another is named), which
// also keeps a named thread's queue after that thread ends.
std::atomic<ThreadQueue*> signalTarget{nullptr};

}  // namespace

void SetSignalWakeTarget() {
  try {
    const std::shared_ptr<ThreadQueue>& queue = MyQueue();
    if (signalTarget.load(std::memory_order_acquire) == queue.get()) return;
    static auto* named = new std::vector<std::shared_ptr<ThreadQueue>>;  // lives for the process
    static std::mutex namedMutex;
    std::lock_guard lock(namedMutex);
    named->push_back(queue);
    signalTarget.store(queue.get(), std::memory_order_release);
  } catch (...) {
  }
}

void WakeFromSignalHandler() {
  // Lock-free stores and a write to an eventfd: what a signal handler may do.
  ThreadQueue* queue = signalTarget.load(std::memory_order_acquire);
  if (queue == nullptr) return;
  queue->woken.store(true, std::memory_order_release);
  queue->wakeup.Notify();
}

}  // namespace plat
