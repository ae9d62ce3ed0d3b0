// The instrument window on the screen, driven by a user's real input.
//
//   workbench_screen_check NETLIST
//
// Opens the instrument of NETLIST as the workbench does (without running it)
// and asks, one line at a time on standard output, for the input a user
// gives: a click, a wheel turn or the close keys at screen coordinates. A
// driver (scripts/windows/screen-check, with xdotool) gives that input
// through the display; the program reads the result back through the
// window's automation messages and says what it saw:
//
//   window X Y          the client area's top left corner on the screen
//   click X Y           the power button: then "power on"
//   wheel X Y           the time-base dial, one notch: then "dial P LTEXT"
//   drag X0 Y0 X1 Y1    the dial dragged round: then "dial P LTEXT"
//   close               the close keys while on: refused ("still open")
//   click X Y           the power button again: then "power off"
//   type X Y KEYS       a click into the end-time field, then the keys: "typed TEXT"
//   key F1              the help key: then "help" (the host was asked for help)
//   close               the close keys: then "closed"
//
// Exits 0 when every step showed its result, 1 otherwise (with the step).
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "plat/screen.h"
#include "plat/window.h"
#include "workbench/cli/command_line.h"
#include "workbench/cli/utf.h"
#include "workbench/run/run_passes.h"
#include "workbench/run/run_session.h"

namespace {

// Centres of the controls in the client area (tmesure.form: Panel3 at
// 167, 8; GroupBox3 at 3, 0 holds AM at 44, 14, 35 x 25; GroupBox8 at 2, 81
// holds the dial Temps at 31, 27, 53 x 53).
constexpr int kPowerX = 167 + 3 + 44 + 17, kPowerY = 8 + 0 + 14 + 12;
constexpr int kDialX = 167 + 2 + 31 + 26, kDialY = 8 + 81 + 27 + 26;
// GroupBox8 holds the end-time field T2 at 13, 109, 99 x 24.
constexpr int kEndX = 167 + 2 + 13 + 3, kEndY = 8 + 81 + 109 + 12;  // at the start of the end-time field
constexpr uint32_t kMsgHelp = 1034;  // to the host: show the library's help

// [ui thread] Handles the window messages until `done` holds or `seconds`
// pass; input from the display arrives as messages.
bool HandleUntil(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    plat::WaitForMessages(20);
    plat::ProcessPendingMessages();
  }
  return true;
}

void Ask(const std::string& line) {
  std::cout << line << std::endl;  // the driver waits for whole lines
}

int Fail(const std::string& what) {
  std::cout << "failed: " << what << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: workbench_screen_check NETLIST\n";
    return 2;
  }
  wb::RunContext ctx;
  // A long end time, so that the run is still on when it is looked at.
  const wb::CommandLine cl = wb::ParseCommandLine({"run", argv[1], "--end", "00:10:00:000000", "--quiet"});
  if (cl.action != wb::CommandLine::Action::Run) return Fail("command line: " + cl.error);
  ctx.options = cl.run;
  ctx.out = &std::cerr;
  ctx.err = &std::cerr;
  for (auto pass : {wb::ReadInput, wb::OpenHost, wb::PlaceCircuit, wb::OpenInstrument, wb::SetControls}) {
    if (const int rc = pass(ctx); rc != wb::kContinue) return Fail("setting up (exit " + std::to_string(rc) + ")");
  }
  if (ctx.probes.empty() || !ctx.probes.front()) return Fail("no instrument opened");
  const wb::InstrumentPanel& p = ctx.probes.front()->panel;
  const plat::Hwnd form = p.Form();
  int x = 0, y = 0;
  // The window is painted and placed once its first messages have run.
  if (!HandleUntil([&] { return plat::ScreenClientOrigin(form, x, y); }, 10)) return Fail("no window on the screen");
  HandleUntil([] { return false; }, 0.5);
  plat::ScreenClientOrigin(form, x, y);
  Ask("window " + std::to_string(x) + " " + std::to_string(y));

  Ask("click " + std::to_string(x + kPowerX) + " " + std::to_string(y + kPowerY));
  if (!HandleUntil([&] { return p.State("AM") == 1; }, 20)) return Fail("the click did not switch the power on");
  Ask("power on");

  const int before = p.State("Temps").value_or(-1);
  Ask("wheel " + std::to_string(x + kDialX) + " " + std::to_string(y + kDialY));
  if (!HandleUntil([&] { return p.State("Temps").value_or(-1) != before; }, 20))
    return Fail("the wheel did not turn the time-base dial");
  Ask("dial " + std::to_string(p.State("Temps").value_or(-1)) + " " + wb::ToUtf8(p.Text("LTemps")));
  if (p.State("Temps").value_or(-1) != before + 1) return Fail("one notch turned the dial by more than one position");

  // A drag from above the knob's centre to its right: the pointer follows
  // the mouse, a quarter turn clockwise of the top is 80 % of the sweep.
  Ask("drag " + std::to_string(x + kDialX) + " " + std::to_string(y + kDialY - 15) + " " +
      std::to_string(x + kDialX + 20) + " " + std::to_string(y + kDialY));
  constexpr int kDragged = 21;  // 0 + 0.8 * 26, rounded
  if (!HandleUntil([&] { return p.State("Temps") == kDragged; }, 20))
    return Fail("the drag left the dial at " + std::to_string(p.State("Temps").value_or(-1)));
  Ask("dial " + std::to_string(kDragged) + " " + wb::ToUtf8(p.Text("LTemps")));

  Ask("close");
  HandleUntil([&] { return !plat::IsWindow(form); }, 1.0);
  if (!plat::IsWindow(form)) return Fail("the window closed while the power was on");
  Ask("still open");

  Ask("click " + std::to_string(x + kPowerX) + " " + std::to_string(y + kPowerY));
  if (!HandleUntil([&] { return p.State("AM") == 0; }, 20)) return Fail("the second click did not switch the power off");
  Ask("power off");

  // Clicked at its start (a click puts the cursor where it lands), the
  // field takes the typed digits from there; they fill its positions and
  // step over the separators.
  Ask("type " + std::to_string(x + kEndX) + " " + std::to_string(y + kEndY) + " 0001");
  if (!HandleUntil([&] { return p.Text("T2") == u"00:01:00:000000"; }, 20))
    return Fail("the keys left the end time at " + wb::ToUtf8(p.Text("T2")));
  Ask("typed " + wb::ToUtf8(p.Text("T2")));

  bool helpAsked = false;
  plat::SetMessageHook([&](plat::Hwnd, uint32_t msg, uintptr_t, intptr_t) {
    if (msg == kMsgHelp) helpAsked = true;
  });
  Ask("key F1");
  const bool help = HandleUntil([&] { return helpAsked; }, 20);
  plat::SetMessageHook({});
  if (!help) return Fail("F1 did not ask the host for help");
  Ask("help");

  Ask("close");
  if (!HandleUntil([&] { return !plat::IsWindow(form); }, 20)) return Fail("the close keys did not close the window");
  Ask("closed");
  return 0;
}
