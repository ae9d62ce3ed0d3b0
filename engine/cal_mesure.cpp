#include "engine/cal_mesure.h"

#include <atomic>
#include <new>

#include "engine/run.h"
#include "engine/run_context.h"
#include "host/state.h"
#include "plat/window.h"

namespace {

// Starts still to fail on purpose (tests of the failure path).
std::atomic<int> g_failingStarts{0};

bool StartFailsForTesting() {
  int n = g_failingStarts.load();
  while (n > 0) {
    if (g_failingStarts.compare_exchange_weak(n, n - 1)) return true;
  }
  return false;
}

}  // namespace

void TCalMesure::FailStartsForTesting(int count) { g_failingStarts.store(count > 0 ? count : 0); }

// [ui thread]
TCalMesure* TCalMesure::Create(TVarDll* state, plat::Hwnd window) noexcept {
  try {
    return new TCalMesure(state, window);
  } catch (...) {
    return nullptr;
  }
}

// [ui thread]
TCalMesure::TCalMesure(TVarDll* state, plat::Hwnd window)
    : done_(std::make_shared<plat::Event>()) {
  SetFreeOnTerminate(true);
  PDDllT = state;
  Hwdle = window;
  // The state stays alive until this worker has ended, and a previous worker
  // that is still finishing must leave the state before this one starts.
  if (state != nullptr) {
    host::RetainVarDll(state);
    if (state->PCalMesure != nullptr) previous_done_ = state->PCalMesure->done_;
  }
  SetPriority(plat::Priority::Normal);
  if (StartFailsForTesting() || !Start()) {
    // No thread: Execute never runs, so nothing would ever free this object
    // or drop its reference to the state. Undo both here and tell the
    // creator, which must not store the object (the new-expression frees it).
    host::ReleaseVarDll(state);  // ignores nullptr
    done_->Set();
    throw StartError();
  }
}

TCalMesure::~TCalMesure() = default;

// [worker]
void TCalMesure::Execute() {
  if (previous_done_) {
    previous_done_->Wait();
    previous_done_.reset();
  }
  TVarDll* state = PDDllT;
  auto done = done_;
  if (state == nullptr) {
    done->Set();
    return;
  }
  try {
    engine::RunContext ctx(*state, Hwdle, *this);
    ctx.self = this;
    engine::RunToEnd(ctx);
  } catch (...) {
    // RunToEnd reports what it can; nothing may leave the thread body.
  }
  try {
    // Last use of the window: forget this worker there, so that the window
    // never addresses it once it is gone.
    plat::CallOnWindowThread(Hwdle, [&] {
      if (state->PCalMesure == this) state->PCalMesure = nullptr;
    });
  } catch (...) {
  }
  host::ReleaseVarDll(state);
  done->Set();
}
