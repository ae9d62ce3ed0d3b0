#include "engine/cal_mesure.h"

#include "engine/run.h"
#include "engine/run_context.h"
#include "host/state.h"
#include "plat/window.h"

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
  if (!Start()) {
    // No thread: nothing will run; leave the state as if the run had ended.
    host::ReleaseVarDll(state);  // ignores nullptr
    done_->Set();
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
