// The instrument state shared by the window and the run's worker: closing
// the window right after switching off, while the worker is still
// finishing, and switching on again before the previous worker has ended.
// Run under AddressSanitizer and ThreadSanitizer.
#include "engine/cal_mesure.h"
#include "panel/tests/window_fixture.h"

// Text measuring starts Pango's font set-up on a thread of its own, which
// works on fontconfig's caches under locks that ThreadSanitizer cannot see
// (the system libraries are not instrumented). Those reports are not about
// this code; everything of ours stays checked.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so.1\n"
         "race:libglib-2.0.so.0\n"
         "race:libpango-1.0.so.0\n";
}

namespace panel::testing {
namespace {

using namespace widgets;

class LifetimeTest : public WindowTest {
 protected:
  // Opens the real window (its power button starts real workers) and keeps
  // an extra reference to the state so that the test can watch it.
  TMesure& OpenWithWorkers() {
    ChangeCompo(0, kIndex, 2, &components, &libraries, &parms, host::kEnglish);
    auto* w = dynamic_cast<TMesure*>(Application->Forms().back());
    state = w->PDDllF;
    host::RetainVarDll(state);
    return *w;
  }

  // Runs the ui thread's messages (the workers' sends and hand-overs) until
  // `done` holds; false when it never does within a generous bound.
  template <class Pred>
  bool PumpUntil(Pred done) {
    for (int i = 0; i < 60000 && !done(); ++i) {
      Application->ProcessMessages();
      plat::WaitForMessages(1);
    }
    return done();
  }

  // Every worker has dropped its reference: only the test's remains.
  bool OnlyTestHoldsState() const { return state->RefCount.load() == 1; }
};

TEST_F(LifetimeTest, WindowClosedWhileTheWorkerFinishesLeavesTheStateToIt) {
  TMesure& w = OpenWithWorkers();
  w.AM->Click();
  ASSERT_NE(state->PCalMesure, nullptr);
  w.AM->Click();  // stop request only: the worker may still be running
  ASSERT_EQ(w.Close(), TCloseResult::Freed);
  EXPECT_TRUE(Application->Forms().empty());
  EXPECT_EQ(state->PMesure, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return OnlyTestHoldsState(); }));
  host::ReleaseVarDll(state);
}

TEST_F(LifetimeTest, SecondPowerOnWhileThePreviousWorkerFinishes) {
  TMesure& w = OpenWithWorkers();
  w.AM->Click();
  w.AM->Click();
  w.AM->Click();  // a new worker; the previous one may not have ended
  ASSERT_TRUE(w.AM->Down());
  ASSERT_NE(state->PCalMesure, nullptr);
  // Every worker ends by itself here (the host's tables hold no circuit) or
  // at the stop request; the last one clears PCalMesure after the previous
  // one has left, and then only the window and the test hold the state.
  ASSERT_TRUE(PumpUntil([&] { return state->PCalMesure == nullptr && state->RefCount.load() == 2; }));
  if (w.AM->Down()) w.AM->Click();
  EXPECT_FALSE(w.Pause->Enabled());
  ASSERT_EQ(w.Close(), TCloseResult::Freed);
  host::ReleaseVarDll(state);
}

TEST_F(LifetimeTest, PauseAndResumeReachARunningWorker) {
  TMesure& w = OpenWithWorkers();
  w.AM->Click();
  w.Pause->Click();
  w.Pause->Click();
  w.AM->Click();
  ASSERT_EQ(w.Close(), TCloseResult::Freed);
  ASSERT_TRUE(PumpUntil([&] { return OnlyTestHoldsState(); }));
  host::ReleaseVarDll(state);
}

TEST_F(LifetimeTest, AWorkerThatCannotStartLeavesTheInstrumentOff) {
  TMesure& w = OpenWithWorkers();
  TCalMesure::FailStartsForTesting(1);
  w.AM->Click();
  EXPECT_FALSE(w.AM->Down());
  EXPECT_FALSE(w.Pause->Enabled());
  EXPECT_EQ(state->PCalMesure, nullptr);
  EXPECT_EQ(w.Erreur->PanelText(1), u"The worker thread could not be created");
  EXPECT_EQ(state->RefCount.load(), 2);  // the window's and the test's
  ASSERT_EQ(w.Close(), TCloseResult::Freed);
  host::ReleaseVarDll(state);
}

}  // namespace
}  // namespace panel::testing
