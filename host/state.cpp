// Allocation and reference counting of the instrument state.
#include "host/state.h"

namespace host {

TPVDll NewVarDll() {
  TPVDll state = new TVarDll{};
  state->RefCount.store(1, std::memory_order_relaxed);
  return state;
}

void RetainVarDll(TPVDll state) {
  if (state != nullptr) state->RefCount.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseVarDll(TPVDll state) {
  if (state == nullptr) return;
  // acq_rel: the last owner sees every write the other owner made before
  // dropping its reference.
  if (state->RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete state;
}

int32_t& MesVIAt(TVarDll& state, int64_t k) {
  if (k < 0 || k >= kMesVIColumns) throw RangeError("MesVI index out of range");
  return state.MesVI[k];
}

}  // namespace host
