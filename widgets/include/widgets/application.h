// The application object of a module: owner of the module's forms, the
// mouse cursor, and processing of pending window messages.
#pragma once

#include <atomic>
#include <string>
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

  std::u16string Title;

 private:
  friend class TForm;
  void AddForm(TForm* f);
  void RemoveForm(TForm* f);
  std::vector<TForm*> forms_;
};

// The screen: the mouse cursor shown over the module's windows.
class TScreen {
 public:
  // [any thread]
  TCursor Cursor() const { return cursor_.load(); }
  // [ui thread] Also passed to the platform's cursor.
  void SetCursor(TCursor c);

 private:
  std::atomic<TCursor> cursor_{crDefault};
};

// The module's application and screen objects.
extern TApplication* const Application;
extern TScreen* const Screen;

}  // namespace widgets
