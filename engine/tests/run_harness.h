// Harness for whole runs of the worker: a user-interface thread with a fake
// instrument window and a fake host main window, the host's tables, and the
// scripted test modules standing in for the component and numerical
// libraries. A test describes a schematic, sets the hooks, starts a worker
// the way the power button does, waits for the run to end and then reads
// what the window, the host and the hooks saw.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/cal_mesure.h"
#include "engine/run_window.h"
#include "engine/tests/test_modules.h"
#include "host/catalogue.h"
#include "host/library_state.h"
#include "host/messages.h"
#include "host/state.h"
#include "plat/module.h"
#include "plat/sync.h"
#include "plat/window.h"

namespace run_harness {

inline std::string ModulePath(const std::string& file) {
  const std::string exe = plat::ModuleFileName(plat::MainProgram());
  return exe.substr(0, exe.rfind('/') + 1) + kTestModuleFolder + "/" + file;
}

inline plat::ModuleHandle Load(const std::string& file) {
  const plat::ModuleHandle m = plat::LoadModule(ModulePath(file));
  if (m == 0) throw std::runtime_error("cannot load " + file + ": " + plat::LastModuleError());
  return m;
}

inline TestComponentHooks& ComponentHooks(plat::ModuleHandle m) {
  return *reinterpret_cast<TTestComponentHooks>(plat::GetProcAddress(m, kTestComponentHooksName))();
}
inline TestNumlibHooks& NumlibHooks(plat::ModuleHandle m) {
  return *reinterpret_cast<TTestNumlibHooks>(plat::GetProcAddress(m, kTestNumlibHooksName))();
}

// What the host main window received.
struct HostMessage {
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
  std::u16string text;  // 1028: the text in the lent buffer
};

// The instrument window as the worker sees it; every call is logged with the
// thread it ran on.
class FakeWindow : public TRunWindow {
 public:
  plat::Hwnd hwnd = 0;
  uint64_t uiThread = 0;
  std::u16string caption = u"Measure layout Ins1";
  bool allume = false;
  std::vector<std::string> calls;        // "power:Off", "pause", "status0:...", "cursor", ...
  std::vector<std::u16string> statusTexts;
  bool offThread = false;                // a call ran on another thread than the ui thread

  plat::Hwnd RunWindowHandle() const override { return hwnd; }
  std::u16string RunCaption() const override {
    Check();
    return caption;
  }
  bool RunAllume() const override {
    Check();
    return allume;
  }
  void ResetPowerButton(const std::u16string& off) override {
    Check();
    calls.push_back("power:" + Narrow(off));
  }
  void ResetPauseButton() override {
    Check();
    calls.push_back("pause");
  }
  void SetStatusPanel(int panel, const std::u16string& text) override {
    Check();
    calls.push_back("status" + std::to_string(panel));
    statusTexts.push_back(text);
  }
  void RestoreDefaultCursor() override {
    Check();
    calls.push_back("cursor");
  }

  static std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
  }

 private:
  void Check() const {
    if (plat::Thread::CurrentThreadId() != uiThread) const_cast<FakeWindow*>(this)->offThread = true;
  }
};

// One display-step message the instrument window received.
struct WindowMessage {
  uint32_t msg;
  uintptr_t wparam;
  double dxt2;  // state Dxt2 while the message was handled
  double dt;    // state Dt while the message was handled
  uint32_t ri;  // state r1 (as its bits) while the message was handled
};

// Host tables in the host's array format.
struct HostTables {
  PTAc components{};
  TabDll libraries{};
  PTPa params{};

  HostTables() { host::ResizeHostArray(params, 20); }
  ~HostTables() {
    host::FreeHostArray(components);
    host::FreeHostArray(libraries);
    host::FreeHostArray(params);
  }
  int AddComponent(uint32_t code, uint16_t rang, std::u16string_view type, uint16_t pins = 2) {
    const int64_t i = components.Count();
    host::ResizeHostArray(components, i + 1);
    AComposant& a = components.Data[i];
    a.RComposant = code;
    a.RangCompo = rang;
    a.RNbBorn = pins;
    host::SetFieldText(a.RTypCompo, type);
    return static_cast<int>(i);
  }
  void AddLibrary(uint32_t code, plat::ModuleHandle module) {
    const int64_t i = libraries.Count();
    host::ResizeHostArray(libraries, i + 1);
    libraries.Data[i].Composant = code;
    libraries.Data[i].Handle = module;
    host::SetFieldText(libraries.Data[i].Name, u"test.dll");
  }
  // Pin p of component a linked to pin q of component b (on a's side only).
  void Link(int a, int p, int b, int q) {
    TBorne& pin = components.Data[a].RBorne[p];
    pin.LienCode = components.Data[b].RComposant;
    pin.LienRang = components.Data[b].RangCompo;
    pin.LienBorn = static_cast<uint8_t>(q);
  }
  void Join(int a, int p, int b, int q) {
    Link(a, p, b, q);
    Link(b, q, a, p);
  }
  void SetDependency(int a, std::u16string_view designator) {
    host::SetFieldText(components.Data[a].ADonne[1], designator);
  }
};

// The records a component's library writes: one template per record; the
// hook sets AffiCompo and the running number.
struct ComponentScript {
  std::vector<RComposant> records;
  int32_t rin = -1;  // -1: the number of records
  bool init = true;
};

inline RComposant RecordOf(uint32_t code, uint16_t numCompo = 1, uint16_t ends = 2) {
  RComposant r{};
  r.RComposant = code;
  r.RNumCompo = numCompo;
  r.RNbBorn = ends;
  r.RABorn[0] = 0;
  r.RABorn[1] = 1;
  return r;
}

inline constexpr uint32_t kResistor = 0x1001;
inline constexpr uint32_t kGroundCode = host::kGroundCode;

// Everything of a run test.
class Bench {
 public:
  Bench() {
    std::promise<void> ready;
    auto started = ready.get_future();
    ui_ = std::thread([this, &ready] {
      window.uiThread = plat::Thread::CurrentThreadId();
      window.hwnd = plat::CreateWindow([this](uint32_t msg, uintptr_t wp, intptr_t lp) {
        return OnWindowMessage(msg, wp, lp);
      });
      hostWindow_ = plat::CreateWindow([this](uint32_t msg, uintptr_t wp, intptr_t lp) {
        return OnHostMessage(msg, wp, lp);
      });
      ready.set_value();
      plat::RunMessageLoop([this] { return !stop_.load(); });
      plat::DestroyWindow(window.hwnd);
      plat::DestroyWindow(hostWindow_);
      plat::ProcessPendingMessages();
    });
    started.get();
    components = Load("engine_test_components.dll");
    numlib = Load("engine_test_numlib.dll");
    host::SetHostMainWindow(hostWindow_);
    host::SetNumericalLibrary(numlib);
    host::SetCurrentLanguage(host::kEnglish);
    mutex_ = plat::CreateMutex();
    ResetHooks();
    state = host::NewVarDll();
  }
  ~Bench() {
    host::ReleaseVarDll(state);
    stop_ = true;
    plat::WakeThread(window.uiThread);
    ui_.join();
    host::SetHostMainWindow(0);
    host::SetNumericalLibrary(0);
  }

  // [any thread] Runs fn on the ui thread and waits for it (at once on the ui thread).
  void OnUi(const std::function<void()>& fn) { plat::CallOnWindowThread(window.hwnd, fn); }

  // [any thread] Hands `request` the state's current worker on the ui
  // thread, as the window's buttons do.
  void Request(const std::function<void(TCalMesure&)>& request) {
    OnUi([&] {
      if (state->PCalMesure != nullptr) request(*state->PCalMesure);
    });
  }

  // The numerical library's mutex that MathLock hands out.
  plat::MutexHandle Mutex() const { return mutex_; }

  // Default scripts: every library answers with the scripted records, the
  // numerical library converges at once and gives every branch Vm = 0.5.
  void ResetHooks() {
    TestComponentHooks& c = ComponentHooks(components);
    c.rin = [this](AComposant* a, PTabd, PPTp) {
      const ComponentScript& s = scripts.at(static_cast<std::size_t>(a - tables.components.Data));
      return s.rin >= 0 ? s.rin : static_cast<int32_t>(s.records.size());
    };
    c.init = [this](uint16_t comp, uint16_t* index, PPTa, PPTr pr, PTabd, uint16_t* running, PPTp,
                    uint16_t, TI, Boolean) -> Boolean {
      initCalls.push_back({comp, *index, *running});
      const ComponentScript& s = scripts.at(comp);
      if (!s.init) return 0;
      const uint16_t first = *index;
      for (std::size_t j = 0; j < s.records.size(); ++j) {
        RComposant& r = pr->At(first + static_cast<int64_t>(j));
        r = s.records[j];
        r.AffiCompo = comp;
        r.RangCompo = ++*running;
      }
      if (!s.records.empty()) *index = static_cast<uint16_t>(first + s.records.size() - 1);
      return 1;
    };
    TestNumlibHooks& n = NumlibHooks(numlib);
    n.mathLock = [this] { return mutex_; };
    n.cycMat = [this](TA*, int32_t b, int32_t l1, TA*, int32_t bl) -> Boolean {
      cycMatArgs = {b, l1, bl};
      return cycMatFails ? 1 : 0;
    };
    n.newton = [this](TBlockPar* block) -> Boolean {
      newtonCalls.push_back({block->Ni, block->iB, block->T, block->Dxt});
      for (int64_t k = 0; k < block->Vm.Count(); ++k) block->Vm.Data[k] = 0.5;
      return newtonConverges ? newtonConverges(*block) ? 0 : 1 : 0;
    };
    n.funcCompo = [this](TBlockPar*, uint16_t op, int32_t record, TI*, double* iq, int32_t branch,
                         Boolean, char16_t* text, int32_t units, int16_t* ok) -> Boolean {
      funcCalls.push_back({op, record, branch});
      if (!std::all_of(text, text + units, [](char16_t c) { return c == 0; })) ++funcDirtyEntries;
      *iq = 0.25;
      *ok = 1;
      if (funcText) {
        const std::u16string t = funcText(op, branch);
        for (std::size_t k = 0; k < t.size() && k + 1 < static_cast<std::size_t>(units); ++k) {
          text[k] = t[k];
          text[k + 1] = 0;
        }
      }
      if (funcOk) *ok = funcOk(op, branch);
      return funcFails && funcFails(op, branch) ? 1 : 0;
    };
    n.calCirLin = [this](TBlockPar* block, int32_t, double) -> int32_t {
      ++calCirLinCalls;
      if (block->Am.Count() > 0) calCirLinStartAm.push_back(block->Am.Data[0]);
      const double value = calCirLinValue ? calCirLinValue(calCirLinCalls) : 0.125;
      for (int64_t k = 0; k < block->Am.Count(); ++k) block->Am.Data[k] = value;
      const bool fails = calCirLinFails || (calCirLinFailsAt && calCirLinFailsAt(calCirLinCalls));
      return fails ? 1 : 0;
    };
  }

  // The three-component circuit: instrument (Ins1) -- resistor (R1) -- ground.
  void StandardCircuit() {
    const int ins = tables.AddComponent(kGroundCode, 1, u"Ins");
    const int r = tables.AddComponent(kResistor, 1, u"R");
    const int g = tables.AddComponent(kGroundCode, 2, u"GND", 1);
    tables.Join(ins, 0, r, 0);
    tables.Join(r, 1, g, 0);
    tables.Join(ins, 1, g, 0);
    scripts = {{{RecordOf(kGroundCode, 2)}}, {{RecordOf(kResistor)}}, {{RecordOf(kGroundCode, 0, 1)}}};
    instrument = ins;
  }

  // Fills the state the way ChangeCompo and the window do, and the host
  // parameters for a Newton run of `steps` display steps of 2^-10 s.
  void Prepare(int steps) {
    if (tables.libraries.Count() == 0) {
      tables.AddLibrary(kResistor, components);
      tables.AddLibrary(kGroundCode, components);
    }
    state->PMesure = &window;
    state->INbrComposant = static_cast<uint16_t>(tables.components.Count() - 1);
    state->IPosDroit = static_cast<uint16_t>(instrument);
    state->PA = &tables.components;
    state->PD = &tables.libraries;
    state->Parms = &tables.params;
    state->BoolT = 1;
    tables.params.Data[1] = 16.0 / 1024;  // Dt: display steps of 2^-10 s
    tables.params.Data[2] = 1.0;          // factor of the measured current
    tables.params.Data[3] = 3;            // Newton iterations
    tables.params.Data[4] = 8;            // largest number of sub-steps
    tables.params.Data[9] = journal ? 1.0 : 0.0;
    state->Dft = steps * (1.0 / 1024);
  }

  // [test thread] Switches on as the power button does; returns the worker.
  TCalMesure* Start() {
    TCalMesure* w = nullptr;
    OnUi([&] {
      w = new TCalMesure(state, window.hwnd);
      state->PCalMesure = w;
    });
    worker = w;
    return w;
  }

  // [test thread] Waits until the worker has left the state (PCalMesure nil).
  bool WaitEnd(int timeoutMs = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      bool ended = false;
      OnUi([&] { ended = state->PCalMesure == nullptr; });
      if (ended) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  bool Run(int steps = 2) {
    Prepare(steps);
    Start();
    return WaitEnd();
  }

  // The texts the host received with 1028, as "lParam|text".
  std::vector<std::u16string> Reports() const {
    std::vector<std::u16string> out;
    for (const HostMessage& m : hostMessages)
      if (m.msg == host::kMsgShowText) out.push_back((m.lparam == 3 ? u"3|" : u"0|") + m.text);
    return out;
  }
  int CountHost(uint32_t msg) const {
    int n = 0;
    for (const HostMessage& m : hostMessages) n += m.msg == msg;
    return n;
  }
  int CountWindow(uint32_t msg) const {
    int n = 0;
    for (const WindowMessage& m : windowMessages) n += m.msg == msg;
    return n;
  }

  // Called on the ui thread for each 1025 and 1024 (n from 1), to act as the user.
  std::function<void(uint32_t msg, int n)> onWindowMessage;

  HostTables tables;
  std::vector<ComponentScript> scripts;
  int instrument = 0;
  bool journal = true;
  TPVDll state = nullptr;
  FakeWindow window;
  TCalMesure* worker = nullptr;
  plat::ModuleHandle components = 0, numlib = 0;

  struct InitCall { uint16_t component, index, running; };
  struct NewtonCall { int32_t ni, iB; double T, Dxt; };
  struct FuncCall { uint16_t op; int32_t record, branch; };
  std::vector<InitCall> initCalls;
  std::vector<NewtonCall> newtonCalls;
  std::vector<FuncCall> funcCalls;
  int funcDirtyEntries = 0;  // FuncCompo calls whose text buffer was not all zeros
  std::vector<int32_t> cycMatArgs;
  int calCirLinCalls = 0;
  std::vector<double> calCirLinStartAm;           // Am[0] as each CalCirLin call found it
  std::function<double(int)> calCirLinValue;      // what call n leaves in Am (0.125 without it)
  std::function<bool(int)> calCirLinFailsAt;      // call n fails (besides calCirLinFails)
  bool cycMatFails = false, calCirLinFails = false;
  std::function<bool(const TBlockPar&)> newtonConverges;
  std::function<std::u16string(uint16_t op, int32_t branch)> funcText;
  std::function<int16_t(uint16_t op, int32_t branch)> funcOk;
  std::function<bool(uint16_t op, int32_t branch)> funcFails;

  std::vector<HostMessage> hostMessages;
  std::vector<WindowMessage> windowMessages;

 private:
  intptr_t OnWindowMessage(uint32_t msg, uintptr_t wp, intptr_t) {
    windowMessages.push_back({msg, wp, state->Dxt2, state->Dt, state->ri});
    if (onWindowMessage) onWindowMessage(msg, CountWindow(msg));
    return 0;
  }
  intptr_t OnHostMessage(uint32_t msg, uintptr_t wp, intptr_t lp) {
    HostMessage m{msg, wp, lp, {}};
    if (msg == host::kMsgShowText && wp != 0) m.text = reinterpret_cast<const char16_t*>(wp);
    hostMessages.push_back(m);
    if (msg == host::kMsgGetBuffer) {
      std::fill(buffer_.begin(), buffer_.end(), u'\0');
      return reinterpret_cast<intptr_t>(buffer_.data());
    }
    return 0;
  }

  std::thread ui_;
  std::atomic<bool> stop_{false};
  plat::Hwnd hostWindow_ = 0;
  plat::MutexHandle mutex_ = 0;
  std::u16string buffer_ = std::u16string(host::kReportBufferUnits, u'\0');
};

}  // namespace run_harness
