// Stress run of the instrument library as a host with many instruments uses
// it: several instrument windows on one host thread, each with its own
// worker, switched on, paused, resumed, switched off, closed and opened again
// at random points while the others run. It ends when every instrument has
// measured the asked number of display steps (or, with --exit-after, by
// leaving the process with instruments still on), and reports the runs, the
// steps, the peak memory and the threads left.
//
//   stress [--instruments N] [--steps N] [--seed N] [--exit-after MS] [--seconds N]
//
// Exit 0 when everything ended cleanly, 1 on a fault (a window that did not
// open or answer, a run that stopped measuring, a protocol fault of the
// host window), 2 on bad arguments.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "host/entry_points.h"
#include "plat/module.h"
#include "plat/window.h"
#include "workbench/netlist/netlist_parser.h"
#include "workbench/placing/host_parameters.h"
#include "workbench/placing/library_set.h"
#include "workbench/placing/placement_plan.h"
#include "workbench/placing/placing.h"
#include "workbench/run/host_window.h"
#include "workbench/run/instrument_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kMsgStep = 1025;  // to an instrument window: a display step begins
constexpr int kTimeBase = 12;        // time-base dial position of every instrument: 1 ms/div
constexpr const char* kEndTime = "99:00:00:000000";

struct Options {
  int instruments = 8;
  int64_t steps = 100000;
  uint32_t seed = 1;
  int exitAfterMs = -1;   // leave the process with instruments on after this long
  int seconds = 600;      // give up (a fault) after this long
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const long long v = std::atoll(argv[++i]);
    if (a == "--instruments" && v >= 1 && v <= 64) o.instruments = static_cast<int>(v);
    else if (a == "--steps" && v >= 1) o.steps = v;
    else if (a == "--seed") o.seed = static_cast<uint32_t>(v);
    else if (a == "--exit-after" && v >= 0) o.exitAfterMs = static_cast<int>(v);
    else if (a == "--seconds" && v >= 1) o.seconds = static_cast<int>(v);
    else return false;
  }
  return true;
}

// One small circuit per instrument, each driven by its own source, so that
// every worker has its own work.
std::string Netlist(int n) {
  std::string s = "stress: one RC circuit per instrument\n";
  for (int k = 1; k <= n; ++k) {
    const std::string i = std::to_string(k);
    s += "V" + i + " a" + i + " 0 SIN(0 " + i + " " + std::to_string(50 * k) + ")\n";
    s += "R" + i + " a" + i + " b" + i + " 1k\n";
    s += "C" + i + " b" + i + " 0 " + i + "u\n";
    s += "VIns" + i + " b" + i + " c" + i + " 0\n";
    s += "R" + std::to_string(100 + k) + " c" + i + " 0 100\n";
  }
  return s + ".tran 1u 1\n.end\n";
}

struct Instrument {
  int part = -1;             // index in the placement plan and the component table
  wb::InstrumentPanel panel;
  bool open = false;
  int64_t steps = 0;         // display steps measured, over all its runs
  int runs = 0;              // times switched on
  Clock::time_point lastStep;
};

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int Threads() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return -1;
}

class Stress {
 public:
  explicit Stress(const Options& o) : o_(o), rng_(o.seed) {}

  bool Run() {
    if (!Setup()) return false;
    const auto started = Clock::now();
    for (Instrument& ins : instruments_)
      if (!Open(ins) || !SwitchOn(ins)) return false;
    plat::SetMessageHook([this](plat::Hwnd h, uint32_t msg, uintptr_t, intptr_t) {
      if (msg != kMsgStep) return;
      for (Instrument& ins : instruments_)
        if (ins.open && ins.panel.Form() == h) {
          ++ins.steps;
          ins.lastStep = Clock::now();
        }
    });
    auto nextAction = Clock::now();
    while (!Done()) {
      const auto now = Clock::now();
      if (o_.exitAfterMs >= 0 && now - started > std::chrono::milliseconds(o_.exitAfterMs)) {
        // The host leaves with its instruments on: the library's process
        // detach and static destruction must cope.
        std::printf("exit with instruments on after %d ms: steps %lld\n", o_.exitAfterMs,
                    static_cast<long long>(TotalSteps()));
        std::fflush(stdout);
        std::exit(0);
      }
      if (now - started > std::chrono::seconds(o_.seconds)) return Fault("the runs did not end in time");
      if (now >= nextAction) {
        if (!RandomAction()) return false;
        nextAction = now + std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng_));
      }
      if (plat::WaitForMessages(1)) plat::ProcessPendingMessages();
      for (Instrument& ins : instruments_)
        if (Running(ins) && now - ins.lastStep > std::chrono::seconds(30)) return Fault("a run stopped measuring");
    }
    for (Instrument& ins : instruments_) {
      if (ins.open && ins.panel.State("AM") == 1) ins.panel.Click("AM");
      if (ins.open && !Close(ins)) return false;
    }
    plat::SetMessageHook({});
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    int64_t runs = 0;
    for (const Instrument& ins : instruments_) runs += ins.runs;
    std::printf("instruments %d, runs %lld, display steps %lld (at least %lld each), %.1f s, "
                "pauses %d, closes %d, peak memory %ld kB, threads at the end %d\n",
                o_.instruments, static_cast<long long>(runs), static_cast<long long>(TotalSteps()),
                static_cast<long long>(o_.steps), seconds, pauses_, closes_, PeakRssKb(), Threads());
    if (!host_->ProtocolFaults().empty()) return Fault(host_->ProtocolFaults().front().c_str());
    if (host_->BuffersOnLoan() != 0) return Fault("report buffers never given back");
    if (host_->WindowsOpened() != host_->WindowsClosed()) return Fault("windows opened and closed do not match");
    return true;
  }

 private:
  bool Setup() {
    const wb::ParseResult parsed = wb::ParseNetlist(Netlist(o_.instruments));
    if (!parsed.errors.empty()) return Fault(parsed.errors.front().what.c_str());
    netlist_ = parsed.netlist;
    wb::PlanResult planned = wb::PlanPlacement(netlist_, {});
    if (!planned.errors.empty()) return Fault(planned.errors.front().what.c_str());
    plan_ = std::move(planned.plan);
    host_ = std::make_unique<wb::HostWindow>();
    std::string error;
    if (!wb::LoadLibraries(libraries_, error)) return Fault(error.c_str());
    wb::FillLibraryTable(libraries_, tables_);
    wb::RunOptions options;
    const std::vector<double> params = wb::HostParameters(netlist_, options);
    host::ResizeHostArray(tables_.params, static_cast<int64_t>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) tables_.params.At(static_cast<int64_t>(i)) = params[i];
    wb::StartLibraries(libraries_, tables_, host_->Handle(), host_->Handle(), kLanguage);
    if (!wb::PlaceComponents(plan_, netlist_.settings, libraries_, tables_, kLanguage, error)) return Fault(error.c_str());
    const wb::LibraryInfo& info = wb::InfoOf(wb::Library::Instrument);
    change_ = reinterpret_cast<TChangeCompo>(
        plat::GetProcAddress(libraries_.Handle(info.file), host::entry_names::kChangeCompo));
    if (change_ == nullptr) return Fault("the instrument library exports no ChangeCompo");
    instruments_ = std::vector<Instrument>(static_cast<size_t>(o_.instruments));
    size_t k = 0;
    for (size_t i = 0; i < plan_.parts.size() && k < instruments_.size(); ++i)
      if (plan_.parts[i].instrument) instruments_[k++].part = static_cast<int>(i);
    if (k != instruments_.size()) return Fault("fewer instruments placed than asked");
    return true;
  }

  bool Open(Instrument& ins) {
    const wb::LibraryInfo& info = wb::InfoOf(wb::Library::Instrument);
    for (int64_t i = 0; i < tables_.libraries.Count(); ++i)
      if (tables_.libraries.At(i).Composant == info.code) ++tables_.libraries.At(i).Activate;
    const std::vector<plat::Hwnd> before = wb::WindowsOfThisThread();
    change_(host_->Handle(), static_cast<uint16_t>(ins.part), static_cast<uint16_t>(tables_.components.Count() - 1),
            &tables_.components, &tables_.libraries, &tables_.params, kLanguage);
    const plat::Hwnd form = wb::FormCreatedSince(before);
    if (form == 0) return Fault("an instrument window did not open");
    ins.panel.SetForm(form);
    ins.open = true;
    std::u16string digits;
    for (const char* c = kEndTime; *c; ++c)
      if (*c != ':') digits += static_cast<char16_t>(*c);
    if (!ins.panel.Turn("Temps", kTimeBase) || !ins.panel.Type("T2", digits)) return Fault("the window took no settings");
    return true;
  }

  bool SwitchOn(Instrument& ins) {
    if (!ins.panel.Click("AM") || ins.panel.State("AM") != 1) return Fault("an instrument did not switch on");
    ++ins.runs;
    ins.lastStep = Clock::now();
    return true;
  }

  bool Close(Instrument& ins) {
    if (!ins.panel.Close()) return Fault("an instrument window did not close");
    ins.open = false;
    ++closes_;
    return true;
  }

  static bool Running(const Instrument& ins) {
    return ins.open && ins.panel.State("AM") == 1 && ins.panel.State("Pause") != 1;
  }

  // One of: pause or resume, switch off, switch on, switch off and close at
  // once, open again; an
  // instrument that has its steps is left alone once off.
  bool RandomAction() {
    Instrument& ins = instruments_[std::uniform_int_distribution<size_t>(0, instruments_.size() - 1)(rng_)];
    const bool finished = ins.steps >= o_.steps;
    const int what = std::uniform_int_distribution<int>(0, 9)(rng_);
    if (!ins.open) return finished ? true : (Open(ins) && SwitchOn(ins));
    const bool on = ins.panel.State("AM") == 1;
    if (!on) return finished ? true : SwitchOn(ins);
    if (what < 4) {
      ++pauses_;
      return ins.panel.Click("Pause") || Fault("the pause button did not answer");
    }
    if (what < 6) {
      if (ins.panel.State("Pause") == 1) ins.panel.Click("Pause");
      return ins.panel.Click("AM") || Fault("the power button did not answer");
    }
    if (what == 6) {  // switched off and closed at once, the worker still finishing
      if (!ins.panel.Click("AM")) return Fault("the power button did not answer");
      return Close(ins);
    }
    return true;
  }

  bool Done() const {
    for (const Instrument& ins : instruments_)
      if (ins.steps < o_.steps) return false;
    return true;
  }

  int64_t TotalSteps() const {
    int64_t n = 0;
    for (const Instrument& ins : instruments_) n += ins.steps;
    return n;
  }

  bool Fault(const char* what) {
    std::fprintf(stderr, "stress: %s\n", what);
    return false;
  }

  static constexpr uint16_t kLanguage = 9;
  Options o_;
  std::mt19937 rng_;
  wb::Netlist netlist_;
  wb::PlacementPlan plan_;
  std::unique_ptr<wb::HostWindow> host_;
  wb::LibrarySet libraries_;
  wb::HostTables tables_;
  TChangeCompo change_ = nullptr;
  std::vector<Instrument> instruments_;
  int pauses_ = 0, closes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: stress [--instruments N] [--steps N] [--seed N] [--exit-after MS] [--seconds N]\n");
    return 2;
  }
  Stress s(o);
  return s.Run() ? 0 : 1;
}
