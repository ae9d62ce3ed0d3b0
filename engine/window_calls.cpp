/*
 * Both functions hand a lambda to the window's thread and take its result from captured locals.
 */
#include "engine/window_calls.h"

#include "plat/window.h"

namespace engine {

bool OnWindow(RunContext& ctx, const std::function<void(TRunWindow&)>& fn) {
  bool ran = false;
  plat::CallOnWindowThread(ctx.window, [&] {
    // [ui thread] PMesure and PCalMesure are written on this thread only.
    TRunWindow* window = ctx.state.PMesure;
    // Tested on the window's thread just before fn, so a run that is no longer current leaves ran
    // false.
    if (window == nullptr || ctx.state.PCalMesure != ctx.self) return;
    fn(*window);
    ran = true;
  });
  return ran;
}

const std::u16string& WindowCaption(RunContext& ctx) {
  if (!ctx.captionRead) {
    std::u16string caption;
    plat::CallOnWindowThread(ctx.window, [&] {
      if (ctx.state.PMesure != nullptr) caption = ctx.state.PMesure->RunCaption();
    });
    ctx.caption = std::move(caption);
    // Set even if the window was gone, so an empty caption also stays for the run.
    ctx.captionRead = true;
  }
  return ctx.caption;
}

}  // namespace engine
