// The application object of a module: owner of the module's forms, the
// mouse cursor, and processing of pending window messages.
#pragma once

#include <string>
#include <exception>
#include <functional>
#include <vector>

#include "widgets/types.h"

namespace widgets {

class TForm;

class TApplication {
 public:
  TApplication() = default;
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // [ui thread] Runs the window messages waiting for the calling thread's
  // windows (plat::ProcessPendingMessages), then frees the forms released
  // meanwhile that are not inside one of their events.
  void ProcessMessages();

  // [ui thread] The forms owned, in creation order.
  const std::vector<TForm*>& Forms() const { return forms_; }
  // [ui thread] Frees every owned form (OnDestroy, then deletion).
  void FreeAllForms();

  // [ui thread] An exception that escaped an event handler run for a window
  // message: passed to OnException, or without one written to stderr. The
  // message's result is 0 then.
  void HandleException(std::exception_ptr e);
  std::function<void(std::exception_ptr)> OnException;

  std::u16string Title;

 private:
  friend class TForm;
  void AddForm(TForm* f);
  void RemoveForm(TForm* f);
  std::vector<TForm*> forms_;
};

// The screen: the mouse cursor shown over the module's windows.
// The cursor is the platform's process-wide cursor (plat::SetCursor).
class TScreen {
 public:
  // [any thread]
  TCursor Cursor() const;
  // [any thread, normally the ui thread]
  void SetCursor(TCursor c);
};

// The module's application and screen objects.
extern TApplication* const Application;
extern TScreen* const Screen;

}  // namespace widgets
