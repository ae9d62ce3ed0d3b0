// The module's application object and screen.
#include "widgets/application.h"

#include <algorithm>
#include <cstdio>

#include "plat/window.h"
#include "widgets/form.h"

namespace widgets {

namespace {
TApplication theApplication;
TScreen theScreen;
}  // namespace

TApplication* const Application = &theApplication;
TScreen* const Screen = &theScreen;

TApplication::~TApplication() {
  try {
    FreeAllForms();
  } catch (...) {
    // Exit of the process: nothing left to report to.
  }
}

void TApplication::ProcessMessages() {
  plat::ProcessPendingMessages();
  // Free the forms released meanwhile. Most calls find none and return
  // without copying the list; the copy is needed since freeing edits it.
  if (std::none_of(forms_.begin(), forms_.end(), [](const TForm* f) { return f->released_; })) return;
  const std::vector<TForm*> forms = forms_;
  for (TForm* f : forms) {
    if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) continue;
    if (f->released_ && f->dispatchDepth_ == 0 && !f->destroying_) f->Free();
  }
}

void TApplication::FreeAllForms() {
  while (!forms_.empty()) {
    TForm* f = forms_.back();
    if (f->dispatchDepth_ > 0 || f->destroying_) {
      // Inside one of its own events: it goes when that returns.
      f->Release();
      RemoveForm(f);
      f->owner_ = nullptr;
      continue;
    }
    f->Free();
  }
}

void TApplication::HandleException(std::exception_ptr e) {
  if (OnException) {
    OnException(e);
    return;
  }
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "unhandled exception in an event handler: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "unhandled exception in an event handler\n");
  }
}

void TApplication::AddForm(TForm* f) { forms_.push_back(f); }

void TApplication::RemoveForm(TForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
}

TCursor TScreen::Cursor() const { return plat::GetCursor(); }

void TScreen::SetCursor(TCursor c) { plat::SetCursor(c); }

}  // namespace widgets
