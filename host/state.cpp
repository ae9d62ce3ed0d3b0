// Allocation and reference counting of the instrument state.
#include "host/state.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace host {

namespace {

// The worker writes the state's run values at every display step, and the
// window thread reads them while the worker waits for its answer. Placed by
// the heap, the state would share its first and last cache lines with its
// neighbours (the instrument window itself is allocated next to it), and
// each display step would move those lines between the two processors for
// the neighbours' sake as well. So the state gets whole lines of its own,
// two at a time, as the processors' neighbouring-line prefetch pairs them.
constexpr std::size_t kStateAlignment = 128;

struct alignas(kStateAlignment) StateBlock {
  TVarDll state{};
};
static_assert(std::is_standard_layout_v<StateBlock> && offsetof(StateBlock, state) == 0,
              "the state's address is its block's");
static_assert(sizeof(StateBlock) % kStateAlignment == 0);

}  // namespace

TPVDll NewVarDll() {
  TPVDll state = &(new StateBlock{})->state;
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
  if (state->RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete reinterpret_cast<StateBlock*>(state);
}

int32_t& MesVIAt(TVarDll& state, int64_t k) {
  if (k < 0 || k >= kMesVIColumns) throw RangeError("MesVI index out of range");
  return state.MesVI[k];
}

}  // namespace host
