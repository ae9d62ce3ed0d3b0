#include "workbench/run/screen.h"

#include <ostream>
#include <string>
#include <vector>

#include "plat/screen.h"
#include "plat/window.h"
#include "workbench/run/message_area_picture.h"
#include "workbench/run/interrupt.h"
#include "workbench/run/run_passes.h"

namespace wb {
namespace {

constexpr int kHostWidth = 640;
constexpr int kHostHeight = 200;

}  // namespace

int OpenScreen(RunContext& ctx) {
  if (!ctx.options.window) return kContinue;
  std::string why;
  if (!plat::ConnectScreen(&why)) {
    *ctx.err << "workbench: --window: " << why << "; running without windows\n";
    return kContinue;
  }
  HostWindow* host = ctx.host.get();
  plat::ScreenStyle style;
  style.caption = u"Little scope workbench: messages";
  style.clientWidth = kHostWidth;
  style.clientHeight = kHostHeight;
  plat::ScreenCallbacks callbacks;
  callbacks.paint = [host](plat::ScreenFrame& frame) {
    std::vector<std::u16string> lines;
    for (const Report& r : host->MessageArea()) lines.push_back(r.text);
    // The whole client area, as the user sized it.
    frame.width = frame.clientWidth > 0 ? frame.clientWidth : kHostWidth;
    frame.height = frame.clientHeight > 0 ? frame.clientHeight : kHostHeight;
    DrawMessageArea(lines, frame.width, frame.height, frame.pixels);
  };
  callbacks.input = [&ctx](const plat::InputEvent& e) {
    if (e.kind == plat::InputKind::CloseBox) ctx.hostClosed = true;
  };
  if (!plat::ShowOnScreen(host->Handle(), style, std::move(callbacks))) {
    *ctx.err << "workbench: --window: the screen did not take the host's window; running without windows\n";
    plat::DisconnectScreen();
    return kContinue;
  }
  const plat::Hwnd hwnd = host->Handle();
  host->OnMessageAreaChanged = [hwnd] { plat::InvalidateScreen(hwnd); };
  ctx.onScreen = true;
  return kContinue;
}

bool KeepOpenUntilClosed(RunContext& ctx) {
  if (!ctx.onScreen || ctx.interrupt != 0) return false;
  auto anyOpen = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->panel.Form() != 0 && plat::IsWindow(probe->panel.Form())) return true;
    return false;
  };
  // A power-on starts the recording of a run (run_loop.cpp); the button is
  // looked at too, for one switched on as the last run was being closed.
  auto anyOn = [&ctx] {
    for (const auto& probe : ctx.probes)
      if (probe->running || probe->panel.State("AM") == 1) return true;
    return false;
  };
  if (!anyOpen()) return false;
  if (!ctx.keptOpenSaid)
    *ctx.out << "the windows stay open until the instrument window" << (ctx.probes.size() > 1 ? "s are" : " is")
             << " closed\n"
             << std::flush;
  ctx.keptOpenSaid = true;
  // Only the windows' messages and a signal (which wakes the wait) change
  // the condition: the thread sleeps until one comes.
  plat::RunMessageLoop([&] { return anyOpen() && !ctx.hostClosed && InterruptSignal() == 0 && !anyOn(); },
                       [] { return -1; });
  // The host's window was closed (or the program asked to end): the
  // instruments go with it (CloseInstrument).
  return anyOpen() && !ctx.hostClosed && InterruptSignal() == 0 && anyOn();
}

void CloseScreen(RunContext& ctx) {
  if (!ctx.onScreen) return;
  if (ctx.host) {
    ctx.host->OnMessageAreaChanged = nullptr;
    plat::HideFromScreen(ctx.host->Handle());
  }
  plat::DisconnectScreen();
  ctx.onScreen = false;
}

}  // namespace wb
