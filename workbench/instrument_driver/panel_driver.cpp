// The driving functions, inside the module that owns the forms.
#include "workbench/instrument_driver/panel_driver.h"

#include <cstring>
#include <string>

#include "widgets/widgets.h"

#if defined(_WIN32)
// C linkage keeps the names unmangled, so that the workbench can look each function up by the
// plain strings of wb::driver_names.
#define WB_EXPORT extern "C" __declspec(dllexport)
#else
#define WB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using namespace widgets;

// Searches the list on each call and caches nothing, so a handle whose form has left the list
// gives null instead of a stale pointer.
TForm* FormOf(uint64_t hwnd) {
  for (TForm* f : Application->Forms())
    if (f != nullptr && f->Handle() == hwnd) return f;
  return nullptr;
}

// Null for an unknown form or a null name. A dynamic_cast of null is null again, so the callers'
// one test covers a missing control and one of the wrong kind.
TComponent* ControlOf(uint64_t hwnd, const char* name) {
  TForm* f = FormOf(hwnd);
  if (f == nullptr || name == nullptr) return nullptr;
  return f->FindComponent(name);
}

// Returns the full length even when the copy is cut or skipped, so a call with a null buffer
// measures the text. "hello" into size 4 stores "hel" and a zero and returns 5.
int32_t CopyOut(const std::u16string& text, char16_t* buffer, int32_t size) {
  if (buffer != nullptr && size > 0) {
    const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
  }
  return static_cast<int32_t>(text.size());
}

}  // namespace

// The catch-all here and in the functions below keeps an exception from crossing the C interface
// into the calling module.
WB_EXPORT int32_t WbFormCount() {
  try {
    return static_cast<int32_t>(Application->Forms().size());
  } catch (...) {
    return 0;
  }
}

WB_EXPORT uint64_t WbFormHandle(int32_t index) {
  try {
    const auto& forms = Application->Forms();
    if (index < 0 || static_cast<size_t>(index) >= forms.size()) return 0;
    return forms[static_cast<size_t>(index)]->Handle();
  } catch (...) {
    return 0;
  }
}

WB_EXPORT int32_t WbClick(uint64_t form, const char* control) {
  try {
    TComponent* c = ControlOf(form, control);
    if (auto* b = dynamic_cast<TJvTransparentButton*>(c)) {
      b->Click();
      return 1;
    }
    if (auto* box = dynamic_cast<TCheckBox*>(c)) {
      box->Click();
      return 1;
    }
    return 0;
  } catch (...) {
    return 0;
  }
}

WB_EXPORT int32_t WbTurn(uint64_t form, const char* control, int32_t position) {
  try {
    auto* d = dynamic_cast<TJvDialButton*>(ControlOf(form, control));
    if (d == nullptr) return 0;
    d->TurnTo(position);
    return 1;
  } catch (...) {
    return 0;
  }
}

WB_EXPORT int32_t WbType(uint64_t form, const char* control, const char16_t* keys) {
  try {
    auto* e = dynamic_cast<TMaskEdit*>(ControlOf(form, control));
    if (e == nullptr || keys == nullptr) return 0;
    // Earlier input may have left the cursor elsewhere, so it goes to the start before the keys
    // are typed.
    e->SetSelStart(0);
    e->TypeText(keys);
    return 1;
  } catch (...) {
    return 0;
  }
}

// -1 covers a missing control, another kind and an exception; 0 is a real reading, such as a
// button that is up or a dial at position 0.
WB_EXPORT int32_t WbState(uint64_t form, const char* control) {
  try {
    TComponent* c = ControlOf(form, control);
    if (auto* b = dynamic_cast<TJvTransparentButton*>(c)) return b->Down() ? 1 : 0;
    if (auto* box = dynamic_cast<TCheckBox*>(c)) return box->Checked() ? 1 : 0;
    if (auto* led = dynamic_cast<TJvLED*>(c)) return led->Status() ? 1 : 0;
    if (auto* d = dynamic_cast<TJvDialButton*>(c)) return d->Position();
    return -1;
  } catch (...) {
    return -1;
  }
}

WB_EXPORT int32_t WbText(uint64_t form, const char* control, char16_t* buffer, int32_t size) {
  try {
    TForm* f = FormOf(form);
    if (f == nullptr || control == nullptr) return -1;
    // "#1" reads panel 1 of the first status bar among the form's components. std::stoi throws
    // when no number follows the "#", and the handler below turns that into -1.
    if (control[0] == '#') {
      for (TComponent* c : f->Components()) {
        if (auto* bar = dynamic_cast<TStatusBar*>(c))
          return CopyOut(bar->PanelText(static_cast<size_t>(std::stoi(control + 1))), buffer, size);
      }
      return -1;
    }
    TComponent* c = f->FindComponent(control);
    if (auto* e = dynamic_cast<TMaskEdit*>(c)) return CopyOut(e->EditText(), buffer, size);
    if (auto* ctl = dynamic_cast<TControl*>(c)) return CopyOut(ctl->Caption(), buffer, size);
    return -1;
  } catch (...) {
    return -1;
  }
}

WB_EXPORT int32_t WbSavePng(uint64_t form, const char* path, int32_t withCaption) {
  try {
    TForm* f = FormOf(form);
    if (f == nullptr || path == nullptr) return 0;
    f->SaveClientPng(path, withCaption != 0);
    return 1;
  } catch (...) {
    return 0;
  }
}

WB_EXPORT int32_t WbClose(uint64_t form) {
  try {
    TForm* f = FormOf(form);
    if (f == nullptr) return 0;
    const TCloseResult r = f->Close();
    // A form that is only hidden counts as closed, like a freed one; any other result gives 0.
    return r == TCloseResult::Freed || r == TCloseResult::Hidden ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

WB_EXPORT void WbProcessMessages() {
  try {
    Application->ProcessMessages();
  } catch (...) {
  }
}
