#include "engine/cal_mesure.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <unordered_map>

#include "engine/run.h"
#include "engine/run_context.h"
#include "host/state.h"
#include "plat/window.h"

namespace {

// Starts still to fail on purpose (tests of the failure path).
std::atomic<int> g_failingStarts{0};
std::atomic<int> g_liveWorkers{0};

bool StartFailsForTesting() {
  int n = g_failingStarts.load();
  while (n > 0) {
    if (g_failingStarts.compare_exchange_weak(n, n - 1)) return true;
  }
  return false;
}

// The workers of one state: the one that runs (or finishes) and the one that
// waits for it. A state has an entry while it has a worker.
struct Queue {
  TCalMesure* running = nullptr;
  TCalMesure* waiting = nullptr;
  std::shared_ptr<plat::Event> waitingGate;
};

std::mutex& QueuesLock() {
  static std::mutex* lock = new std::mutex;  // never destroyed: workers may outlive statics
  return *lock;
}
std::unordered_map<const TVarDll*, Queue>& Queues() {
  static auto* queues = new std::unordered_map<const TVarDll*, Queue>;
  return *queues;
}

// Signalled whenever a state's last worker has left it (the queues may be
// empty). Never destroyed: workers may still signal it at exit.
std::condition_variable& QueuesEmptied() {
  static auto* cv = new std::condition_variable;
  return *cv;
}

// On Windows the library's static destructors run when the process detaches
// the library: at process exit the system has ended every other thread by
// then (no worker can call anything any more), and at an unload the loader
// lock is held, which a worker needs to end its thread. Waiting would hang
// in either case, so there the workers are only asked to stop.
#if defined(_WIN32)
constexpr bool kWaitForWorkersAtExit = false;
#else
constexpr bool kWaitForWorkersAtExit = true;
#endif

// Stops the workers when the process ends (or the library is unloaded): its
// destructor runs with the library's static destructors, before those of the
// library's own statics and of every module loaded before the first worker
// started (it is made then), so the workers still find everything they use.
// It asks every worker to stop and waits until none is left. It runs no
// messages: the exiting thread's own windows no longer take any (their sends
// fail, so a worker sending to them goes on to its next stop test), and the
// windows of other threads are served by those threads.
class ExitGuard {
 public:
  ExitGuard() = default;
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
  // [the thread that ends the process or unloads the library]
  ~ExitGuard() {
    try {
      std::unique_lock<std::mutex> hold(QueuesLock());
      // Under the lock a queued worker is alive: it leaves its queue under
      // the lock before it ends.
      for (auto& [state, q] : Queues()) {
        if (q.running != nullptr) q.running->Terminate();
        if (q.waiting != nullptr) q.waiting->Terminate();
      }
      if (kWaitForWorkersAtExit) QueuesEmptied().wait(hold, [] { return Queues().empty(); });
    } catch (...) {
    }
  }
};

void EnsureExitGuard() { static ExitGuard guard; }

}  // namespace

void TCalMesure::FailStartsForTesting(int count) { g_failingStarts.store(count > 0 ? count : 0); }

int TCalMesure::LiveCountForTesting() { return g_liveWorkers.load(); }

int TCalMesure::QueuedForTesting(const TVarDll& state) {
  std::lock_guard<std::mutex> hold(QueuesLock());
  auto it = Queues().find(&state);
  if (it == Queues().end()) return 0;
  return (it->second.running != nullptr ? 1 : 0) + (it->second.waiting != nullptr ? 1 : 0);
}

// [ui thread]
TCalMesure* TCalMesure::Create(TVarDll* state, plat::Hwnd window) noexcept {
  try {
    return new TCalMesure(state, window);
  } catch (...) {
    return nullptr;
  }
}

// [ui thread]
TCalMesure::TCalMesure(TVarDll* state, plat::Hwnd window) : gate_(std::make_shared<plat::Event>()) {
  SetFreeOnTerminate(true);
  PDDllT = state;
  Hwdle = window;
  // The state stays alive until this worker has ended.
  host::RetainVarDll(state);  // ignores nullptr
  SetPriority(plat::Priority::Normal);
  EnsureExitGuard();
  g_liveWorkers.fetch_add(1);
  // The thread starts behind its gate, so the object lives on at least until
  // the gate opens below.
  if (StartFailsForTesting() || !Start()) {
    // No thread: Execute never runs, so nothing would ever free this object
    // or drop its reference to the state. Undo both here and tell the
    // creator, which must not store the object (the new-expression frees it).
    host::ReleaseVarDll(state);
    throw StartError();
  }
  std::shared_ptr<plat::Event> open = gate_;
  std::shared_ptr<plat::Event> replaced;
  {
    std::lock_guard<std::mutex> hold(QueuesLock());
    Queue& q = Queues()[state];
    if (q.running == nullptr) {
      q.running = this;
    } else {
      // A previous worker still finishes: wait for it, in place of the
      // worker that waited for it so far, if any (a newer power-on wins).
      if (q.waiting != nullptr) {
        q.waiting->discarded_.store(true);
        replaced = q.waitingGate;
      }
      q.waiting = this;
      q.waitingGate = gate_;
      open.reset();
    }
  }
  if (replaced) replaced->Set();
  if (open) open->Set();
}

TCalMesure::~TCalMesure() { g_liveWorkers.fetch_sub(1); }

// [worker, or the ui thread inside the worker's last call]
void TCalMesure::HandOver() {
  std::shared_ptr<plat::Event> next;
  {
    std::lock_guard<std::mutex> hold(QueuesLock());
    auto it = Queues().find(PDDllT);
    if (it == Queues().end() || it->second.running != this) return;
    Queue& q = it->second;
    q.running = q.waiting;
    next = q.waitingGate;
    q.waiting = nullptr;
    q.waitingGate.reset();
    if (q.running == nullptr) {
      Queues().erase(it);
      QueuesEmptied().notify_all();
    }
  }
  if (next) next->Set();
}

// [worker]
void TCalMesure::Execute() {
  {
    const std::shared_ptr<plat::Event> gate = gate_;
    gate->Wait();
  }
  TVarDll* state = PDDllT;
  if (discarded_.load()) {
    // Replaced by a newer worker before it could run: it never touched the
    // state and leaves it alone.
    host::ReleaseVarDll(state);
    return;
  }
  if (state == nullptr) {
    HandOver();
    return;
  }
  try {
    // A worker switched off while it waited for its predecessor does not run.
    if (!StopRequested()) {
      engine::RunContext ctx(*state, Hwdle, *this);
      ctx.self = this;
      engine::RunToEnd(ctx);
    }
  } catch (...) {
    // RunToEnd reports what it can; nothing may leave the thread body.
  }
  bool handedOver = false;
  try {
    // Last use of the window: forget this worker there, so that the window
    // never addresses it once it is gone, and let the next worker start.
    plat::CallOnWindowThread(Hwdle, [&] {
      if (state->PCalMesure == this) state->PCalMesure = nullptr;
      HandOver();
      handedOver = true;
    });
  } catch (...) {
  }
  if (!handedOver) HandOver();
  host::ReleaseVarDll(state);
}

// [ui thread]
void TCalMesure::StopAndWaitForWorkers(TVarDll& state) {
  for (;;) {
    TCalMesure* worker = state.PCalMesure;
    if (worker == nullptr) return;
    worker->Terminate();
    // The worker's last step is a call handed to this thread, which wakes it.
    if (plat::ProcessPendingMessages() == 0 && state.PCalMesure != nullptr) plat::WaitForMessages(-1);
  }
}
