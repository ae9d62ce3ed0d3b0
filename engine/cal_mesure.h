// The simulation worker of one run of an instrument.
//
// The window creates one TCalMesure per power-on with its state and its own
// window handle; the object starts at once and deletes itself when its thread
// body has returned. The window talks to a running worker only through the
// inherited requests Terminate() (stop), RequestPause() and RequestResume().
//
// Life time and the window's state:
// - As its very last access to anything shared, the worker clears the
//   state's PCalMesure on the window's thread (if it still names this
//   worker). So, on the window's thread, a non-nil PCalMesure always names a
//   live worker, and the window must keep the state alive (refuse to close)
//   while PCalMesure is not nil.
// - A power-on while the previous worker of the same state is still
//   finishing (it has been asked to stop but has not yet seen the request)
//   is safe: the new worker waits, on its own thread, until the previous one
//   has left the state before it touches anything. At most one worker waits
//   so: a newer power-on replaces a worker that is still waiting, which then
//   ends at once without touching anything, so fast on/off clicks leave at
//   most the finishing worker and one waiting worker behind them. A worker
//   that is no longer the state's PCalMesure makes no change to the window.
// - Only the worker clears PCalMesure; the window sets it at power-on and
//   otherwise leaves it alone (power-off just calls Terminate()).
// - A worker whose thread the system cannot create never runs: creating it
//   fails (StartError from the constructor, nullptr from Create) and leaves
//   nothing behind, so the window keeps PCalMesure as it was and shows the
//   power as off again.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/types.h"

struct TVarDll;

class TCalMesure final : public plat::Thread {
 public:
  // Thrown by the constructor when the system could not create the thread.
  class StartError : public std::runtime_error {
   public:
    StartError() : std::runtime_error("the worker thread could not be created") {}
  };

  // [ui thread] Creates the worker suspended, sets it to free itself when its
  // thread body returns, stores the state (PDDllT) and the window handle
  // (Hwdle), sets normal priority and starts it. The caller stores the new
  // object in the state's PCalMesure right after this returns; the worker
  // reads it only on the window's thread, so it sees the stored value.
  // When the thread cannot be created, the constructor drops its reference
  // to the state and throws StartError; `new TCalMesure(...)` then frees
  // the object, and the caller must leave PCalMesure as it was.
  TCalMesure(TVarDll* state, plat::Hwnd window);

  // [ui thread] The same as `new TCalMesure(state, window)`, but returns
  // nullptr instead of throwing when the worker cannot be created (no
  // thread, or no memory). Nothing is left behind then: no object, no
  // reference to the state, and PCalMesure is not touched, so the caller
  // keeps its previous value and resets its power button.
  static TCalMesure* Create(TVarDll* state, plat::Hwnd window) noexcept;

  // [ui thread] For tests: the next `count` starts fail as if the system
  // could not create a thread.
  static void FailStartsForTesting(int count);

  // Inherited and used by the window ([any thread]): Terminate(),
  // RequestPause(), RequestResume(). A paused worker waits at its next test
  // of the stop request, holding no lock; a stop request ends the pause.

  // [any thread] The state and window the run works on.
  TVarDll* State() const { return PDDllT; }
  plat::Hwnd Window() const { return Hwdle; }

  // [worker] The stop test of the run: waits while a pause is requested
  // (holding no lock), then tells whether a stop has been requested.
  bool StopRequested() { return WaitWhilePaused(); }

  // [ui thread] Asks the state's current worker to stop and runs the ui
  // thread's messages until no worker of the state is left (PCalMesure nil):
  // from then on no worker reads the host's tables or calls its libraries
  // for this state. The window calls it before it tells the host that it
  // has closed, so that the host may free its tables then.
  static void StopAndWaitForWorkers(TVarDll& state);

  // [any thread] For tests: worker objects that exist (running, waiting for
  // their predecessor, or finishing).
  static int LiveCountForTesting();
  // [any thread] For tests: the state's workers that may still run (the
  // running or finishing one and the one waiting for it): 0, 1 or 2.
  static int QueuedForTesting(const TVarDll& state);

 protected:
  // [worker] The thread body: assembly, topology, solution, end of the run.
  void Execute() override;

 private:
  ~TCalMesure() override;

  // [worker, or the ui thread inside the worker's last call there] Leaves
  // the state's queue as the worker's last step that others can see: opens
  // the gate of the worker waiting for this one, if any.
  void HandOver();

  TVarDll* PDDllT = nullptr;  // the instrument state of the starting window
  plat::Hwnd Hwdle = 0;       // the instrument window: target of messages
  // Opened when this worker may run: at once, or when the worker before it
  // has left the state, or when a newer worker replaces it (discarded_).
  std::shared_ptr<plat::Event> gate_;
  std::atomic<bool> discarded_{false};
};
