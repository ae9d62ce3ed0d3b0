// Closing the instrument window right after switching off, while the
// worker is still busy in a component library: the host hears that the
// window has closed only once the worker no longer reads its tables or calls
// its libraries, so that it may free them then. The host here frees its
// component table as soon as it hears of the closing; under AddressSanitizer
// a worker still reading it would be reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/cal_mesure.h"
#include "engine/tests/run_harness.h"
#include "host/entry_points.h"
#include "panel/mesure.h"
#include "widgets/widgets.h"

// Text measuring starts Pango's font set-up on a thread of its own, which
// works on fontconfig's caches under locks that ThreadSanitizer cannot see
// (the system libraries are not instrumented). Those reports are not about
// this code; everything of ours stays checked.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so.1\n"
         "race:libglib-2.0.so.0\n"
         "race:libpango-1.0.so.0\n";
}

namespace {

using run_harness::kGroundCode;
using run_harness::kResistor;

TEST(WindowClose, TheHostHearsOfTheClosingOnlyAfterTheWorkerHasLeftItsTables) {
  const plat::ModuleHandle components = run_harness::Load("engine_test_components.dll");
  const plat::ModuleHandle numlib = run_harness::Load("engine_test_numlib.dll");
  run_harness::HostTables tables;
  const int ins = tables.AddComponent(kGroundCode, 1, u"Ins");
  const int r = tables.AddComponent(kResistor, 1, u"R");
  const int g = tables.AddComponent(kGroundCode, 2, u"GND", 1);
  tables.Join(ins, 0, r, 0);
  tables.Join(r, 1, g, 0);
  tables.Join(ins, 1, g, 0);
  tables.AddLibrary(kResistor, components);
  tables.AddLibrary(kGroundCode, components);
  tables.AddLibrary(0x7F000001, numlib);
  host::SetFieldText(tables.libraries.Data[2].Name, u"halvoric.dll");
  tables.AddLibrary(0x7F000002, 0);
  host::SetFieldText(tables.libraries.Data[3].Name, u"Quellmar.dll");
  tables.params.Data[1] = 16.0 / 1024;
  tables.params.Data[3] = 3;
  tables.params.Data[4] = 8;

  // The host: frees its component table when the window says it has closed.
  std::atomic<bool> closed{false};
  std::atomic<int> callsAfterClose{0};
  std::atomic<int> libraryCalls{0};
  const plat::Hwnd hostWindow = plat::CreateWindow([&](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
    if (msg == host::kMsgInstrumentWindow && w == host::kWParamInstrumentWindow &&
        l == host::kLParamWindowClosing) {
      closed = true;
      host::FreeHostArray(tables.components);
    }
    return 0;
  });
  PElectro(0, hostWindow, host::kEnglish, &tables.libraries);

  // A slow component library: every call takes a while.
  auto& hooks = run_harness::ComponentHooks(components);
  hooks.rin = [&](AComposant*, PTabd, PPTp) -> int32_t {
    if (closed) ++callsAfterClose;
    ++libraryCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return 1;
  };
  hooks.init = [&](uint16_t comp, uint16_t* index, PPTa pa, PPTr pr, PTabd, uint16_t* running, PPTp, uint16_t,
                   TI, Boolean) -> Boolean {
    if (closed) ++callsAfterClose;
    RComposant& rec = pr->At(*index);
    rec = run_harness::RecordOf(pa->At(comp).RComposant, comp == 2 ? 0 : 1, comp == 2 ? 1 : 2);
    rec.AffiCompo = comp;
    rec.RangCompo = ++*running;
    return 1;
  };

  ChangeCompo(0, static_cast<uint16_t>(ins), 2, &tables.components, &tables.libraries, &tables.params,
              host::kEnglish);
  ASSERT_FALSE(widgets::Application->Forms().empty());
  auto* window = dynamic_cast<panel::TMesure*>(widgets::Application->Forms().back());
  ASSERT_NE(window, nullptr);
  window->AM->Click();  // on: the worker starts assembling
  for (int i = 0; i < 5000 && libraryCalls == 0; ++i) {
    plat::ProcessPendingMessages();
    plat::WaitForMessages(1);
  }
  ASSERT_GT(libraryCalls.load(), 0);
  window->AM->Click();  // off: a stop request only
  EXPECT_EQ(window->Close(), widgets::TCloseResult::Freed);
  EXPECT_TRUE(closed);
  // Whatever the worker still does, it does by now.
  for (int i = 0; i < 5000 && TCalMesure::LiveCountForTesting() > 0; ++i) {
    plat::ProcessPendingMessages();
    plat::WaitForMessages(1);
  }
  EXPECT_EQ(TCalMesure::LiveCountForTesting(), 0);
  EXPECT_EQ(callsAfterClose.load(), 0);
  EXPECT_LT(libraryCalls.load(), 3) << "the worker stops at the next component";

  widgets::Application->FreeAllForms();
  run_harness::ComponentHooks(components) = {};
  host::SetHostMainWindow(0);
  host::SetNumericalLibrary(0);
  plat::DestroyWindow(hostWindow);
}

}  // namespace
