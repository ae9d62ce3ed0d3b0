// The instrument window as the simulation worker sees it.
//
// These are all the changes a run makes to its window, plus the two values it
// reads from it. The window object (TMesure) implements this interface. Every
// member runs on the window's own thread: the worker never calls them
// directly, it hands each call over with
//   plat::CallOnWindowThread(window->RunWindowHandle(), [&] { window->...; });
// and waits until it has run. The measured values themselves travel by the
// two synchronous window messages 1025 and 1024, not through this interface.
#pragma once

#include <string>

#include "plat/types.h"

class TRunWindow {
 public:
  TRunWindow() = default;
  TRunWindow(const TRunWindow&) = delete;
  TRunWindow& operator=(const TRunWindow&) = delete;

  // [any thread] Handle of the window: the target of the worker's messages
  // and of its CallOnWindowThread hand-overs. Fixed for the window's life.
  virtual plat::Hwnd RunWindowHandle() const = 0;

  // [ui thread] The window's caption; it prefixes every report line of a run.
  virtual std::u16string RunCaption() const = 0;

  // [ui thread] Whether the time-base dial stands at "Off" (the window's
  // Allume flag); the host then gets message 1026 when the run ends.
  virtual bool RunAllume() const = 0;

  // [ui thread] Power button AM back to the switched-off look: caption
  // `offCaption` (the localized "Off"), released (Down false), colour black.
  virtual void ResetPowerButton(const std::u16string& offCaption) = 0;

  // [ui thread] Pause button back to rest: released, colour black, disabled.
  virtual void ResetPauseButton() = 0;

  // [ui thread] Text of panel `panel` (0 or 1) of the status bar Erreur.
  virtual void SetStatusPanel(int panel, const std::u16string& text) = 0;

  // [ui thread] Application mouse cursor back to the default arrow (it was
  // the hourglass since the power was switched on).
  virtual void RestoreDefaultCursor() = 0;

 protected:
  ~TRunWindow() = default;
};
