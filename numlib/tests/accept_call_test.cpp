// The accept call (FuncCompo) checks what it is handed also on the calls
// that find the run as the step before left it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/host_array.h"
#include "numlib/src/numlib_api.h"
#include "numlib/tests/support/test_circuit.h"
#include "plat/sync.h"

namespace numlib::testing {
namespace {

// Each test lets a small circuit accept a step, then makes the accept call by hand for branch 2 on
// the state that step left. Primed builds a valid call, the second test spoils it, and Run passes
// its fields on while the test holds MathLock. Success shows in the branch's current, refusal in a
// return of 1 with Ai and the circuit's Am untouched.
constexpr int32_t kUnits = 64;

// MathLock held as the engine holds it around each call.
class MathLockGuard {
 public:
  MathLockGuard() { EXPECT_TRUE(plat::WaitMutex(MathLockHandle())); }
  // Also runs when a failed ASSERT returns early from the test, so the mutex is not left held.
  ~MathLockGuard() { plat::ReleaseMutex(MathLockHandle()); }
  MathLockGuard(const MathLockGuard&) = delete;
  MathLockGuard& operator=(const MathLockGuard&) = delete;
};

// One accept call's arguments, as the engine hands them for branch k.
struct Call {
  TBlockPar block{};
  uint16_t operation = 5;
  int32_t record = 0;
  TI* ai = nullptr;
  double iq = 0.0;
  // Run passes this pointer rather than the address of iq, so a case can hand over null by
  // changing one field; okAt and blockAt serve the same end.
  double* iqAt = &iq;
  int32_t branch = 0;
  char16_t text[kUnits] = {};
  int16_t ok = 0;
  int16_t* okAt = &ok;
  TBlockPar* blockAt = &block;
  Boolean Run() { return FuncCompoCall(blockAt, operation, record, ai, iqAt, branch, 1, text, kUnits, okAt); }
};

class AcceptCall : public ::testing::Test {
 protected:
  void SetUp() override {
    circuit_.AddVoltageSource(1, 0, Waveform::Dc(1.0));
    circuit_.AddResistor(1, 2, 1e3);
    circuit_.AddCapacitor(2, 0, 1e-6);
    circuit_.Build();
    circuit_.UseMathLock(true);
    // Three entries, one for each branch added above; the single entry of the other array is too
    // short for index 2.
    host::ResizeHostArray(ai_, 3);
    host::ResizeHostArray(shortArray_, 1);
  }
  void TearDown() override {
    host::FreeHostArray(ai_);
    host::FreeHostArray(shortArray_);
  }
  // A call for branch 2 after an accepted step, under MathLock as the engine
  // makes it.
  Call Primed(uint16_t operation) {
    EXPECT_TRUE(circuit_.StepNewton(1e-5));
    Call call;
    call.block = circuit_.Block();
    call.operation = operation;
    call.branch = 2;
    call.record = 3;  // record 0 is the ground
    call.ai = &ai_;
    // -1 marks what the call has not written: entry 2 must change on success and keep the mark on
    // refusal, and entry 1 must keep it even on success.
    for (int64_t k = 0; k < ai_.Count(); ++k) ai_.Data[k] = -1.0;
    return call;
  }

  TestCircuit circuit_;
  TI ai_{nullptr};
  TI shortArray_{nullptr};
};

TEST_F(AcceptCall, AnswersTheBranchItIsAskedFor) {
  for (const uint16_t operation : {uint16_t{5}, uint16_t{6}}) {
    Call call = Primed(operation);
    const MathLockGuard lock;
    ASSERT_EQ(call.Run(), 0) << operation;
    const double current = call.block.Aj.Data[2];
    EXPECT_EQ(ai_.Data[2], current);
    EXPECT_EQ(call.iq, current);
    EXPECT_EQ(ai_.Data[1], -1.0);
    EXPECT_EQ(call.ok, operation == 5 ? 4 : 2);
    if (operation == 6) {
      EXPECT_EQ(call.block.Am.Data[2], current);
    }
  }
}

TEST_F(AcceptCall, RefusesWhatDoesNotFitTheRun) {
  const struct {
    const char* what;
    uint16_t operation;
    std::function<void(Call&, TI& shortArray)> spoil;
  } cases[] = {
      {"the record of another branch", 5, [](Call& c, TI&) { c.record = 2; }},
      {"a branch beyond the run", 6, [](Call& c, TI&) { c.branch = 3; c.record = 4; }},
      {"a negative branch", 5, [](Call& c, TI&) { c.branch = -1; }},
      {"an unknown operation", 7, [](Call&, TI&) {}},
      {"an Ai too short for the branch", 5, [](Call& c, TI& s) { c.ai = &s; }},
      {"a block whose Aj is too short", 6, [](Call& c, TI& s) { c.block.Aj = s; }},
      {"a block whose Am is too short", 6, [](Call& c, TI& s) { c.block.Am = s; }},
      {"a block whose Vj is nil", 6, [](Call& c, TI&) { c.block.Vj.Data = nullptr; }},
      {"no block", 5, [](Call& c, TI&) { c.blockAt = nullptr; }},
      {"no Ai", 6, [](Call& c, TI&) { c.ai = nullptr; }},
      {"no iq", 5, [](Call& c, TI&) { c.iqAt = nullptr; }},
      {"no Ok", 6, [](Call& c, TI&) { c.okAt = nullptr; }},
  };
  for (const auto& t : cases) {
    Call call = Primed(t.operation);
    t.spoil(call, shortArray_);
    // Read from the circuit and not from call.block, whose Am may by now be the one-entry array,
    // where index 2 does not exist.
    const double amBefore = circuit_.Block().Am.Data[2];
    // Taken only after Primed has stepped the circuit, and released at the end of each pass,
    // before the next one steps it again.
    const MathLockGuard lock;
    EXPECT_EQ(call.Run(), 1) << t.what;
    EXPECT_EQ(ai_.Data[2], -1.0) << t.what;
    EXPECT_EQ(circuit_.Block().Am.Data[2], amBefore) << t.what;
  }
}

}  // namespace
}  // namespace numlib::testing
