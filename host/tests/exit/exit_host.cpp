// A host that opens an instrument, switches it on and ends the process while
// the run goes on, the way a host application may quit with an instrument
// running: main returns, and the process's exit handlers and static
// destructors run while the worker is in the middle of a display step.
//
// It loads the built quellmar.dll and the engine's scripted component and
// numerical libraries, drives the instrument window through its automation
// messages and returns after a number of solver calls given on the command
// line (default 20). Exit code 0 unless something failed before the exit.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/tests/test_modules.h"
#include "host/entry_points.h"
#include "host/records.h"
#include "plat/module.h"
#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/window.h"
#include "widgets/automation.h"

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

constexpr uint32_t kResistor = 0x1001;

std::string Beside(const std::string& file) {
  const std::string exe = plat::ModuleFileName(plat::MainProgram());
  return exe.substr(0, exe.rfind('/') + 1) + file;
}

plat::ModuleHandle Load(const std::string& path) {
  const plat::ModuleHandle m = plat::LoadModule(path);
  if (m == 0) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), plat::LastModuleError().c_str());
    std::exit(2);
  }
  return m;
}

void SetText(char16_t* field, std::size_t units, std::u16string_view text) {
  for (std::size_t k = 0; k < units; ++k) field[k] = k < text.size() ? text[k] : u'\0';
}

template <class T, std::size_t N>
void SetText(T (&field)[N], std::u16string_view text) {
  SetText(field, N, text);
}

bool Automate(plat::Hwnd form, uint32_t msg, std::u16string_view name) {
  widgets::automation::TAutomationCall call{};
  call.NameLength = static_cast<int32_t>(name.size());
  for (std::size_t k = 0; k < name.size(); ++k) call.Name[k] = name[k];
  const intptr_t answered = plat::SendMessage(form, msg, 0, reinterpret_cast<intptr_t>(&call));
  return answered == widgets::automation::kAutomationAnswered && call.Status == 1;
}

// The host's tables; deliberately never freed, as a host quitting does not.
PTAc* gComponents = new PTAc{};
TabDll* gLibraries = new TabDll{};
PTPa* gParams = new PTPa{};
std::atomic<int> gSolverCalls{0};

}  // namespace

int main(int argc, char** argv) {
  const int callsBeforeExit = argc > 1 ? std::atoi(argv[1]) : 20;
  const plat::ModuleHandle quellmar = Load(Beside("quellmar.dll"));
  const plat::ModuleHandle components = Load(Beside(std::string(kTestModuleFolder) + "/engine_test_components.dll"));
  const plat::ModuleHandle numlib = Load(Beside(std::string(kTestModuleFolder) + "/engine_test_numlib.dll"));

  // Instrument -- resistor -- ground, as the scripted library describes them.
  host::ResizeHostArray(*gComponents, 3);
  const uint32_t codes[3] = {host::kGroundCode, kResistor, host::kGroundCode};
  const uint16_t rangs[3] = {1, 1, 2};
  for (int i = 0; i < 3; ++i) {
    AComposant& a = gComponents->Data[i];
    a.RComposant = codes[i];
    a.RangCompo = rangs[i];
    a.RNbBorn = i == 2 ? 1 : 2;
  }
  SetText(gComponents->Data[0].RTypCompo, u"Ins");
  auto join = [](int a, int p, int b, int q) {
    for (int side = 0; side < 2; ++side) {
      const int from = side == 0 ? a : b, fp = side == 0 ? p : q, to = side == 0 ? b : a, tp = side == 0 ? q : p;
      TBorne& pin = gComponents->Data[from].RBorne[fp];
      pin.LienCode = gComponents->Data[to].RComposant;
      pin.LienRang = gComponents->Data[to].RangCompo;
      pin.LienBorn = static_cast<uint8_t>(tp);
    }
  };
  join(0, 0, 1, 0);
  join(1, 1, 2, 0);
  join(0, 1, 2, 0);
  host::ResizeHostArray(*gLibraries, 4);
  gLibraries->Data[0].Composant = kResistor;
  gLibraries->Data[0].Handle = components;
  gLibraries->Data[1].Composant = host::kGroundCode;
  gLibraries->Data[1].Handle = components;
  gLibraries->Data[2].Composant = 0x7F000001;
  gLibraries->Data[2].Handle = numlib;
  SetText(gLibraries->Data[2].Name, u"halvoric.dll");
  gLibraries->Data[3].Composant = 0x7F000002;
  gLibraries->Data[3].Handle = quellmar;
  SetText(gLibraries->Data[3].Name, u"Quellmar.dll");
  host::ResizeHostArray(*gParams, 20);
  gParams->Data[1] = 16e-6;
  gParams->Data[2] = 1.0;
  gParams->Data[3] = 3;
  gParams->Data[4] = 8;

  auto& ch = *reinterpret_cast<TTestComponentHooks>(plat::GetProcAddress(components, kTestComponentHooksName))();
  ch.rin = [](AComposant*, PTabd, PPTp) -> int32_t { return 1; };
  ch.init = [](uint16_t comp, uint16_t* index, PPTa pa, PPTr pr, PTabd, uint16_t* running, PPTp, uint16_t, TI,
               Boolean) -> Boolean {
    RComposant& r = pr->At(*index);
    r = RComposant{};
    r.RComposant = pa->At(comp).RComposant;
    r.RNumCompo = comp == 2 ? 0 : (comp == 0 ? 2 : 1);
    r.RNbBorn = comp == 2 ? 1 : 2;
    r.RABorn[0] = 0;
    r.RABorn[1] = 1;
    r.AffiCompo = comp;
    r.RangCompo = ++*running;
    return 1;
  };
  auto& nh = *reinterpret_cast<TTestNumlibHooks>(plat::GetProcAddress(numlib, kTestNumlibHooksName))();
  static const plat::MutexHandle mutex = plat::CreateMutex();
  nh.mathLock = [] { return mutex; };
  nh.cycMat = [](TA*, int32_t, int32_t, TA*, int32_t) -> Boolean { return 0; };
  nh.newton = [](TBlockPar* block) -> Boolean {
    ++gSolverCalls;
    for (int64_t k = 0; k < block->Vm.Count(); ++k) block->Vm.Data[k] = 0.5;
    return 0;
  };
  nh.funcCompo = [](TBlockPar*, uint16_t, int32_t, TI*, double* iq, int32_t, Boolean, char16_t*, int32_t,
                    int16_t* ok) -> Boolean {
    *iq = 0.25;
    *ok = 1;
    return 0;
  };

  // The host's main window lends report buffers.
  static std::u16string buffer(5000, u'\0');
  const plat::Hwnd hostWindow = plat::CreateWindow([](uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
    return msg == 1029 ? reinterpret_cast<intptr_t>(buffer.data()) : 0;
  });

  auto pElectro = reinterpret_cast<TPElectro>(plat::GetProcAddress(quellmar, "PElectro"));
  auto changeCompo = reinterpret_cast<TChangeCompo>(plat::GetProcAddress(quellmar, "ChangeCompo"));
  pElectro(0, hostWindow, 9, gLibraries);
  const std::vector<plat::Hwnd> before = plat::ThreadWindows(plat::Thread::CurrentThreadId());
  changeCompo(0, 0, 2, gComponents, gLibraries, gParams, 9);
  plat::Hwnd form = 0;
  for (plat::Hwnd w : plat::ThreadWindows(plat::Thread::CurrentThreadId())) {
    bool known = false;
    for (plat::Hwnd b : before) known = known || b == w;
    if (!known && Automate(w, widgets::automation::kAmIdentify, u"")) form = w;
  }
  if (form == 0 || !Automate(form, widgets::automation::kAmClick, u"AM")) {
    std::fprintf(stderr, "the instrument window could not be switched on\n");
    return 3;
  }
  // The run goes on; the host quits in the middle of it.
  while (gSolverCalls.load() < callsBeforeExit) {
    plat::ProcessPendingMessages();
    plat::WaitForMessages(1);
  }
  return 0;
}
