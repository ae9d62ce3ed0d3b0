// Threads: a base class for worker threads with stop and pause requests.
//
// Life cycle: construct (the thread is created suspended: nothing runs yet),
// set FreeOnTerminate and the priority, Start(). Execute() then runs on the
// new thread. With FreeOnTerminate set the object deletes itself right after
// Execute() returns, so no other thread may touch it after that moment;
// otherwise its owner calls WaitFor() and then deletes it.
#pragma once

#include <cstdint>
#include <memory>

#include "plat/types.h"

namespace plat {

enum class Priority : int8_t { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

class PLAT_API Thread {
 public:
  // [any thread] Creates the thread suspended, FreeOnTerminate false,
  // priority Normal, no stop or pause request.
  Thread();
  // Joins the thread if it was started and not FreeOnTerminate (call
  // WaitFor() before deleting; the derived part is gone by the time this runs).
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // [creating thread, before Start] When set, the object deletes itself
  // (virtual destructor) after Execute() returns.
  void SetFreeOnTerminate(bool value);
  bool FreeOnTerminate() const;

  // [any thread, while the object exists] Stores the priority and applies it
  // to the running thread as far as the system allows (on POSIX without
  // privileges this is advisory only).
  void SetPriority(Priority priority);
  Priority GetPriority() const;

  // [creating thread] Leaves the suspended state: Execute() starts on a new
  // thread. A second call does nothing. Returns false if the system could
  // not create the thread (Execute then never runs and a FreeOnTerminate
  // object is NOT deleted, so the caller still owns it).
  bool Start();

  // [any thread] Sets the stop request (Terminated() and the stop flag become
  // true) and wakes a worker waiting in WaitWhilePaused(). Execute() is
  // expected to test it and return; nothing is interrupted by force.
  void Terminate();
  // [any thread] Whether Terminate() has been called.
  bool Terminated() const;

  // [any thread] Address of the stop-request byte: 0 until Terminate(), then
  // 1. The storage is a std::atomic<uint8_t>; a reader in another module
  // reads it with a relaxed atomic load (LoadStopFlag below). The address is
  // valid while the object exists.
  const volatile uint8_t* StopFlagAddress() const;

  // [any thread] Pause and resume requests. Paused() tells whether a pause
  // is currently requested.
  void RequestPause();
  void RequestResume();
  bool Paused() const;

  // [worker: the thread running Execute] Called at the worker's stop tests:
  // blocks while a pause is requested, until RequestResume() or Terminate().
  // Holds no lock of the caller's (the caller must hold none either while it
  // waits). Returns Terminated().
  bool WaitWhilePaused();

  // [any thread but the worker] Blocks until Execute() has returned. Only for
  // threads without FreeOnTerminate; returns at once if never started.
  void WaitFor();
  // [any thread] Whether Execute() has returned (not for FreeOnTerminate
  // threads, whose object may be gone).
  bool Finished() const;

  // [any thread] Identifier of the calling thread (never 0).
  static uint64_t CurrentThreadId();
  // [any thread] Identifier of this thread once started, 0 before.
  uint64_t ThreadId() const;

 protected:
  // [worker] The thread body.
  virtual void Execute() = 0;

 private:
  struct State;
  friend struct ThreadRunner;
  static void Run(Thread* self);
  std::unique_ptr<State> state_;
};

// [any thread] Reads a stop-request byte lent by StopFlagAddress() with a
// relaxed atomic load (safe against the concurrent store of Terminate()).
inline bool LoadStopFlag(const volatile uint8_t* flag) {
  if (flag == nullptr) return false;
#if defined(__GNUC__) || defined(__clang__)
  return __atomic_load_n(flag, __ATOMIC_RELAXED) != 0;
#else
  return *flag != 0;
#endif
}

}  // namespace plat
