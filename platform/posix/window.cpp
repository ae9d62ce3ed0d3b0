// Windows and synchronous messages between threads.
//
// Every thread that owns a window or sends to another thread's window has a
// queue of calls handed to it. A cross-thread send puts a call into the
// owner's queue and then serves its own queue until the call is done, so
// that a thread blocked in a send still answers sends addressed to it.
#include "plat/window.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/window_dispatch.h"
#include "common/window_registry.h"
#include "plat/thread.h"

namespace plat {
namespace {

struct ThreadQueue;

// One call handed from a sender to a window's owner thread.
struct PendingCall {
  Hwnd hwnd = 0;
  bool isMessage = true;  // message to the handler, or a function to run
  uint32_t msg = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  std::function<void()> fn;
  std::shared_ptr<ThreadQueue> replyTo;  // the sender's queue
  // Guarded by replyTo->mutex:
  bool done = false;
  bool ran = false;     // the handler or function was reached
  intptr_t result = 0;
};

struct ThreadQueue {
  uint64_t threadId = 0;
  std::mutex mutex;
  std::condition_variable signal;  // new call, a reply, or a wake-up
  std::deque<std::shared_ptr<PendingCall>> calls;
  bool closed = false;  // owner thread has ended
  bool woken = false;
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

// Window handles run 0x10000, 0x10002, ...
std::atomic<Hwnd> nextHwnd{0x10000};

void CloseQueue(const std::shared_ptr<ThreadQueue>& queue);

// The calling thread's queue, created on first use and closed when the
// thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) CloseQueue(queue);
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

void Complete(PendingCall& call, bool ran, intptr_t result) {
  ThreadQueue& reply = *call.replyTo;
  {
    std::lock_guard lock(reply.mutex);
    call.done = true;
    call.ran = ran;
    call.result = result;
  }
  reply.signal.notify_all();
}

bool RunFunction(const std::function<void()>& fn) {
  common::RunWindowFunction(fn);
  return true;
}

// Runs one handed-over call on the owner thread and replies to its sender.
void Serve(PendingCall& call) {
  std::shared_ptr<const WindowHandler> handler = Windows().HandlerOf(call.hwnd);
  if (!handler) {
    Complete(call, false, 0);  // destroyed while waiting
    return;
  }
  if (call.isMessage) {
    intptr_t result = common::DispatchToHandler(call.hwnd, *handler, call.msg, call.wparam, call.lparam);
    Complete(call, true, result);
  } else {
    RunFunction(call.fn);
    Complete(call, true, 0);
  }
}

std::shared_ptr<PendingCall> TakeOne(ThreadQueue& queue) {
  std::lock_guard lock(queue.mutex);
  if (queue.calls.empty()) return nullptr;
  auto call = std::move(queue.calls.front());
  queue.calls.pop_front();
  return call;
}

void CloseQueue(const std::shared_ptr<ThreadQueue>& queue) {
  std::deque<std::shared_ptr<PendingCall>> orphans;
  {
    std::lock_guard lock(queue->mutex);
    queue->closed = true;
    orphans.swap(queue->calls);
  }
  for (auto& call : orphans) Complete(*call, false, 0);
  std::vector<WindowRecord> doomed = Windows().TakeThread(queue->threadId);  // released last
  QueueTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto q = table.queues.find(queue->threadId);
  if (q != table.queues.end() && q->second.lock() == queue) table.queues.erase(q);
}

// Hands a call to the window's owner and serves the caller's own queue
// until it is done. Returns whether the call reached the window.
bool SendAcross(const std::shared_ptr<ThreadQueue>& owner, const std::shared_ptr<PendingCall>& call) {
  const std::shared_ptr<ThreadQueue>& self = MyQueue();
  call->replyTo = self;
  {
    std::lock_guard lock(owner->mutex);
    if (owner->closed) return false;
    owner->calls.push_back(call);
  }
  owner->signal.notify_all();
  std::unique_lock lock(self->mutex);
  while (!call->done) {
    if (!self->calls.empty()) {
      auto incoming = std::move(self->calls.front());
      self->calls.pop_front();
      lock.unlock();
      Serve(*incoming);
      lock.lock();
      continue;
    }
    self->signal.wait(lock);
  }
  return call->ran;
}

// Owner queue and handler of a live window.
bool Lookup(Hwnd hwnd, WindowRecord& out) { return Windows().Find(hwnd, out); }

}  // namespace

Hwnd CreateWindow(WindowHandler handler) {
  auto shared = std::make_shared<const WindowHandler>(std::move(handler));
  std::shared_ptr<ThreadQueue> owner = MyQueue();
  const Hwnd hwnd = nextHwnd.fetch_add(2);
  const uint64_t ownerThread = owner->threadId;
  Windows().Put(hwnd, WindowRecord{ownerThread, std::move(shared), std::move(owner)});
  return hwnd;
}

void DestroyWindow(Hwnd hwnd) {
  Windows().Take(hwnd);  // its handler is released outside the table's lock
}

bool IsWindow(Hwnd hwnd) {
  return Windows().Contains(hwnd);
}

uint64_t WindowThreadId(Hwnd hwnd) {
  WindowRecord record;
  return Lookup(hwnd, record) ? record.ownerThread : 0;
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
    WindowRecord record;
    if (!Lookup(hwnd, record)) return 0;
    if (record.ownerThread == Thread::CurrentThreadId()) {
      return common::DispatchToHandler(hwnd, *record.handler, msg, wparam, lparam);
    }
    auto call = std::make_shared<PendingCall>();
    call->hwnd = hwnd;
    call->msg = msg;
    call->wparam = wparam;
    call->lparam = lparam;
    if (!SendAcross(record.extra, call)) return 0;
    return call->result;
  } catch (...) {
    return 0;
  }
}

bool CallOnWindowThread(Hwnd hwnd, std::function<void()> fn) {
  try {
    WindowRecord record;
    if (!Lookup(hwnd, record)) return false;
    if (record.ownerThread == Thread::CurrentThreadId()) return RunFunction(fn);
    auto call = std::make_shared<PendingCall>();
    call->hwnd = hwnd;
    call->isMessage = false;
    call->fn = std::move(fn);
    return SendAcross(record.extra, call);
  } catch (...) {
    return false;
  }
}

int ProcessPendingMessages() {
  try {
    const std::shared_ptr<ThreadQueue>& self = MyQueue();
    int count = 0;
    while (auto call = TakeOne(*self)) {
      Serve(*call);
      ++count;
    }
    return count;
  } catch (...) {
    return 0;
  }
}

bool WaitForMessages(int timeoutMs) {
  try {
    const std::shared_ptr<ThreadQueue>& self = MyQueue();
    std::unique_lock lock(self->mutex);
    auto ready = [&] { return !self->calls.empty() || self->woken; };
    if (timeoutMs < 0) {
      self->signal.wait(lock, ready);
    } else {
      self->signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    self->woken = false;
    return !self->calls.empty();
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
    {
      std::lock_guard lock(queue->mutex);
      queue->woken = true;
    }
    queue->signal.notify_all();
  } catch (...) {
  }
}

}  // namespace plat
