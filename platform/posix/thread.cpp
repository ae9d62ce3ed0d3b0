// Worker threads on POSIX threads.
#include "plat/thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "common/thread_body.h"

namespace plat {

// Runs Execute on a pthread that others steer through the flags held here. Start creates the
// pthread, whose entry calls Run; Run publishes the thread id, applies the priority, runs Execute
// and sets `finished`. Stop and pause are requests: the worker has to look at Terminated or call
// WaitWhilePaused itself. SetFreeOnTerminate belongs before Start, which then creates the thread
// detached and leaves the deletion to Run; otherwise WaitFor or the destructor joins it.
struct Thread::State {
  std::atomic<uint8_t> stop{0};       // the stop-request byte lent to readers
  std::atomic<bool> pause{false};     // pause requested
  std::atomic<bool> finished{false};  // Execute returned
  std::atomic<uint64_t> tid{0};       // worker's thread id once running
  std::atomic<Priority> priority{Priority::Normal};
  bool freeOnTerminate = false;
  bool started = false;
  bool joined = false;
  pthread_t handle{};
  std::mutex mutex;                // guards the pause wait
  std::condition_variable wake;    // resume or stop
};

// StopFlagAddress lends the atomic out as a plain byte.
static_assert(sizeof(std::atomic<uint8_t>) == 1, "the stop flag must be a single byte");

namespace {

// Nice value for a priority: Linux applies it to the calling thread only.
int NiceOf(Priority p) {
  switch (p) {
    case Priority::Idle: return 19;
    case Priority::Lowest: return 10;
    case Priority::Lower: return 5;
    case Priority::Normal: return 0;
    case Priority::Higher: return -5;
    case Priority::Highest: return -10;
    case Priority::TimeCritical: return -15;
  }
  return 0;
}

void ApplyPriorityToSelf(Priority p) {
  // Raising the priority needs privileges; a refusal leaves it unchanged.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), NiceOf(p));
}

}  // namespace

// Entry point handed to pthread_create.
struct ThreadRunner {
  static void* Entry(void* arg) {
    Thread::Run(static_cast<Thread*>(arg));
    return nullptr;
  }
};

Thread::Thread() : state_(std::make_unique<State>()) {}

// Blocks until the worker ends, without asking it to stop. On the worker itself a join would wait
// for its own end, so the handle is detached instead.
Thread::~Thread() {
  if (state_ && state_->started && !state_->freeOnTerminate && !state_->joined) {
    if (pthread_self() == state_->handle) {
      pthread_detach(state_->handle);
    } else {
      pthread_join(state_->handle, nullptr);
    }
  }
}

void Thread::SetFreeOnTerminate(bool value) { state_->freeOnTerminate = value; }
bool Thread::FreeOnTerminate() const { return state_->freeOnTerminate; }

void Thread::SetPriority(Priority priority) {
  state_->priority.store(priority);
  // From another thread the value is only stored; Run reads it before Execute.
  if (state_->started && CurrentThreadId() == state_->tid.load()) ApplyPriorityToSelf(priority);
}

Priority Thread::GetPriority() const { return state_->priority.load(); }

void Thread::Run(Thread* self) {
  State& st = *self->state_;
  st.tid.store(CurrentThreadId());
  if (st.priority.load() != Priority::Normal) ApplyPriorityToSelf(st.priority.load());
  common::RunThreadBody([self] { self->Execute(); });
  const bool freeSelf = st.freeOnTerminate;
  st.finished.store(true);
  if (freeSelf) delete self;
}

bool Thread::Start() {
  State& st = *state_;
  // One run per object: a later Start reports success without running Execute again.
  if (st.started) return true;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  if (st.freeOnTerminate) pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // Set before the thread exists, because the worker may test it straight away; a failed creation
  // takes it back, so Start can be tried again.
  st.started = true;
  const bool freeSelf = st.freeOnTerminate;
  pthread_t handle{};
  int rc = pthread_create(&handle, &attr, ThreadRunner::Entry, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    st.started = false;
    return false;
  }
  // A self-freeing thread may already be gone: touch nothing then.
  if (!freeSelf) st.handle = handle;
  return true;
}

void Thread::Terminate() {
  State& st = *state_;
  {
    // Without the lock, the store and notification could fall between a waiter's test and its
    // sleep, and the wake-up would be lost.
    std::lock_guard lock(st.mutex);
    st.stop.store(1);
  }
  st.wake.notify_all();
}

bool Thread::Terminated() const { return state_->stop.load() != 0; }

const volatile uint8_t* Thread::StopFlagAddress() const {
  return reinterpret_cast<const volatile uint8_t*>(&state_->stop);
}

void Thread::RequestPause() { state_->pause.store(true); }

void Thread::RequestResume() {
  State& st = *state_;
  {
    std::lock_guard lock(st.mutex);
    st.pause.store(false);
  }
  st.wake.notify_all();
}

bool Thread::Paused() const { return state_->pause.load(); }

bool Thread::WaitWhilePaused() {
  State& st = *state_;
  // The unpaused case takes no lock. A stop ends the pause too, and the result tells the worker
  // whether to quit.
  if (st.pause.load() && st.stop.load() == 0) {
    std::unique_lock lock(st.mutex);
    st.wake.wait(lock, [&] { return !st.pause.load() || st.stop.load() != 0; });
  }
  return st.stop.load() != 0;
}

void Thread::WaitFor() {
  State& st = *state_;
  // A detached thread cannot be joined, and a handle can be joined only once.
  if (!st.started || st.freeOnTerminate || st.joined) return;
  if (pthread_self() == st.handle) return;  // never join oneself
  pthread_join(st.handle, nullptr);
  st.joined = true;
}

bool Thread::Finished() const { return state_->finished.load(); }

uint64_t Thread::CurrentThreadId() {
  // Cached per thread, so the system call is made once in each.
  thread_local const uint64_t id = static_cast<uint64_t>(syscall(SYS_gettid));
  return id;
}

// Zero until Run has stored the id.
uint64_t Thread::ThreadId() const { return state_->tid.load(); }

}  // namespace plat
