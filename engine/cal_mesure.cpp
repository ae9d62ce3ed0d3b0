#include "engine/cal_mesure.h"

// [ui thread]
TCalMesure::TCalMesure(TVarDll* state, plat::Hwnd window)
    : done_(std::make_shared<plat::Event>()) {
  SetFreeOnTerminate(true);
  PDDllT = state;
  Hwdle = window;
  SetPriority(plat::Priority::Normal);
  Start();
}

TCalMesure::~TCalMesure() = default;

// [worker]
void TCalMesure::Execute() {
  done_->Set();
}
