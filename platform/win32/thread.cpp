// Worker threads on Windows threads (CreateThread), with stop and pause
// requests on event objects.
#include "plat/thread.h"

#include <atomic>

#include "common/thread_body.h"
#include "win32_api.h"

namespace plat {

struct Thread::State {
  std::atomic<uint8_t> stop{0};       // the stop-request byte lent to readers
  std::atomic<bool> pause{false};     // pause requested
  std::atomic<bool> finished{false};  // Execute returned
  std::atomic<uint64_t> tid{0};       // worker's thread id once started
  std::atomic<Priority> priority{Priority::Normal};
  bool freeOnTerminate = false;
  bool started = false;
  bool joined = false;
  HANDLE handle = nullptr;  // the thread, once started
  // Manual-reset events for the pause wait: `stopped` is set once and for
  // all by Terminate, `resumed` is set while no pause is requested.
  HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE resumed = CreateEventW(nullptr, TRUE, TRUE, nullptr);

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (handle != nullptr) CloseHandle(handle);
    if (stopped != nullptr) CloseHandle(stopped);
    if (resumed != nullptr) CloseHandle(resumed);
  }
};

static_assert(sizeof(std::atomic<uint8_t>) == 1, "the stop flag must be a single byte");

namespace {

int WindowsPriority(Priority p) {
  switch (p) {
    case Priority::Idle: return THREAD_PRIORITY_IDLE;
    case Priority::Lowest: return THREAD_PRIORITY_LOWEST;
    case Priority::Lower: return THREAD_PRIORITY_BELOW_NORMAL;
    case Priority::Normal: return THREAD_PRIORITY_NORMAL;
    case Priority::Higher: return THREAD_PRIORITY_ABOVE_NORMAL;
    case Priority::Highest: return THREAD_PRIORITY_HIGHEST;
    case Priority::TimeCritical: return THREAD_PRIORITY_TIME_CRITICAL;
  }
  return THREAD_PRIORITY_NORMAL;
}

}  // namespace

// Entry point handed to CreateThread.
struct ThreadRunner {
  static DWORD WINAPI Entry(LPVOID arg) {
    Thread::Run(static_cast<Thread*>(arg));
    return 0;
  }
};

Thread::Thread() : state_(std::make_unique<State>()) {}

Thread::~Thread() {
  if (state_ && state_->started && !state_->freeOnTerminate && !state_->joined &&
      state_->tid.load() != CurrentThreadId()) {
    WaitForSingleObject(state_->handle, INFINITE);
  }
}

void Thread::SetFreeOnTerminate(bool value) { state_->freeOnTerminate = value; }
bool Thread::FreeOnTerminate() const { return state_->freeOnTerminate; }

void Thread::SetPriority(Priority priority) {
  state_->priority.store(priority);
  if (state_->started && state_->handle != nullptr) SetThreadPriority(state_->handle, WindowsPriority(priority));
}

Priority Thread::GetPriority() const { return state_->priority.load(); }

void Thread::Run(Thread* self) {
  State& st = *self->state_;
  st.tid.store(CurrentThreadId());
  common::RunThreadBody([self] { self->Execute(); });
  const bool freeSelf = st.freeOnTerminate;
  st.finished.store(true);
  if (freeSelf) delete self;
}

bool Thread::Start() {
  State& st = *state_;
  if (st.started) return true;
  if (st.stopped == nullptr || st.resumed == nullptr) return false;
  // Created suspended so that the handle, the identifier and the priority
  // are in place before Execute runs (and, for a self-freeing thread, before
  // the object may be gone).
  DWORD id = 0;
  HANDLE handle = CreateThread(nullptr, 0, ThreadRunner::Entry, this, CREATE_SUSPENDED, &id);
  if (handle == nullptr) return false;
  st.handle = handle;
  st.tid.store(id);
  st.started = true;
  if (st.priority.load() != Priority::Normal) SetThreadPriority(handle, WindowsPriority(st.priority.load()));
  ResumeThread(handle);
  return true;
}

void Thread::Terminate() {
  State& st = *state_;
  st.stop.store(1);
  SetEvent(st.stopped);
}

bool Thread::Terminated() const { return state_->stop.load() != 0; }

const volatile uint8_t* Thread::StopFlagAddress() const {
  return reinterpret_cast<const volatile uint8_t*>(&state_->stop);
}

void Thread::RequestPause() {
  State& st = *state_;
  st.pause.store(true);
  ResetEvent(st.resumed);
}

void Thread::RequestResume() {
  State& st = *state_;
  st.pause.store(false);
  SetEvent(st.resumed);
}

bool Thread::Paused() const { return state_->pause.load(); }

bool Thread::WaitWhilePaused() {
  State& st = *state_;
  while (st.pause.load() && st.stop.load() == 0) {
    const HANDLE events[2] = {st.stopped, st.resumed};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_FAILED) break;
  }
  return st.stop.load() != 0;
}

void Thread::WaitFor() {
  State& st = *state_;
  if (!st.started || st.freeOnTerminate || st.joined) return;
  if (st.tid.load() == CurrentThreadId()) return;  // never wait for oneself
  WaitForSingleObject(st.handle, INFINITE);
  st.joined = true;
}

bool Thread::Finished() const { return state_->finished.load(); }

uint64_t Thread::CurrentThreadId() { return GetCurrentThreadId(); }

uint64_t Thread::ThreadId() const { return state_->tid.load(); }

}  // namespace plat
