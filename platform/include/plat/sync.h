// Synchronisation: critical sections, mutexes by handle, manual-reset events.
#pragma once

#include <condition_variable>
#include <mutex>

#include "plat/types.h"

namespace plat {

// A lock for the threads of one process, re-entrant by its owner thread (a
// thread that holds it may enter it again and must leave it as many times).
// [any thread] for every member.
class PLAT_API CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Blocks until the calling thread holds the section.
  void Enter();
  // Takes the section if it is free or already held by the caller.
  bool TryEnter();
  // Leaves once; only the thread that holds the section may call it.
  void Leave();

 private:
  std::recursive_mutex mutex_;
};

// Holds a critical section for the lifetime of the guard.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~CriticalSectionGuard() { section_.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CriticalSection& section_;
};

// Mutex objects addressed by handle. A handle is valid in every module of the
// process. The mutex is owned by the thread that waited for it and is
// re-entrant for that thread (each successful wait needs one release).

// [any thread] Creates an unowned mutex. Never returns 0.
PLAT_API MutexHandle CreateMutex();
// [any thread] Blocks, without time-out, until the calling thread owns the
// mutex. Returns false at once when the handle is invalid (never created or
// closed), true once owned.
PLAT_API bool WaitMutex(MutexHandle mutex);
// [any thread] Releases one ownership level. Returns false (and does nothing)
// when the handle is invalid or the caller does not own the mutex.
PLAT_API bool ReleaseMutex(MutexHandle mutex);
// [any thread] Invalidates the handle: waits on it, including those already
// blocked, return false. A thread that owns the mutex may still release it.
PLAT_API void CloseMutex(MutexHandle mutex);

// A manual-reset event: once set it stays set until Reset.
// [any thread] for every member.
class PLAT_API Event {
 public:
  explicit Event(bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // Blocks until the event is set.
  void Wait();
  // Blocks until the event is set or `timeoutMs` ms have passed (negative:
  // no time-out). Returns whether the event is set.
  bool WaitFor(int timeoutMs);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

}  // namespace plat
