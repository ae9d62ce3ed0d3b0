// TForm: window, message dispatch, component ownership and life cycle.
#include "widgets/form.h"

#include <algorithm>
#include <stdexcept>

#include "plat/window.h"
#include "widgets/application.h"
#include "form_automation.h"
#include "form_screen.h"

namespace widgets {

TForm::TForm(TApplication* owner) : owner_(owner) {
  hwnd_ = plat::CreateWindow(
      [this](uint32_t msg, uintptr_t wparam, intptr_t lparam) { return HandleWindowMessage(msg, wparam, lparam); });
  if (hwnd_ == 0) throw std::runtime_error("the platform could not create a window");
  if (owner_) owner_->AddForm(this);
  SetVisible(false);
}

TForm::~TForm() {
  // Freeing the controls changes nothing that anyone will see.
  repaintHandler_ = nullptr;
  destroying_ = true;
  // No message reaches the form once its window is gone.
  plat::DestroyWindow(hwnd_);
  if (owner_) owner_->RemoveForm(this);
  // Children before their parents: reverse description order.
  while (!owned_.empty()) owned_.pop_back();
}

void TForm::ThrowNoComponent(std::string_view name, const char* kind) {
  throw std::runtime_error("form has no component \"" + std::string(name) + "\" of kind " + kind);
}

TComponent* TForm::FindComponent(std::string_view name) const {
  if (name == Name()) return const_cast<TForm*>(this);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void TForm::AdoptComponent(std::unique_ptr<TComponent> c, const std::string& name) {
  if (name.empty() || FindComponent(name)) throw std::invalid_argument("component name \"" + name + "\" is empty or taken");
  c->name_ = name;
  c->owner_ = this;
  TComponent* raw = c.get();
  owned_.push_back(std::move(c));
  order_.push_back(raw);
  byName_.emplace(name, raw);
}

void TForm::Invalidate() {
  if (needsRepaint_) return;
  needsRepaint_ = true;
  if (repaintHandler_ && !destroying_) repaintHandler_();
}

void TForm::Show() {
  DispatchScope scope(this);
  SetVisible(true);
  if (OnShow) OnShow(this);
  ShowFormOnScreen(*this);
}

void TForm::Hide() {
  SetVisible(false);
  HideFormFromScreen(*this);
}

void TForm::SetBorderIcons(bool systemMenu, bool minimize, bool maximize) {
  systemMenu_ = systemMenu;
  minimizeBox_ = minimize;
  maximizeBox_ = maximize;
}

void TForm::WndProc(TMessage& message) {
  auto it = messageHandlers_.find(message.Msg);
  if (it != messageHandlers_.end() && it->second) it->second(message);
}

void TForm::SetMessageHandler(uint32_t msg, std::function<void(TMessage&)> handler) {
  if (handler) messageHandlers_[msg] = std::move(handler);
  else messageHandlers_.erase(msg);
}

intptr_t TForm::Perform(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  DispatchScope scope(this);
  TMessage m{msg, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

// [ui thread] Called by the platform for every message sent to the window.
intptr_t TForm::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (destroying_) return 0;
  if (IsAutomationMessage(msg)) {
    // Before the form class's own handlers; a form closed with caFree goes
    // when the scope ends, after the answer is written.
    DispatchScope scope(this);
    return AnswerAutomation(*this, msg, lparam);
  }
  TApplication* app = owner_;
  try {
    return Perform(msg, wparam, lparam);
  } catch (...) {
    // The form may be gone by now; report through the application alone.
    if (app) app->HandleException(std::current_exception());
    else if (Application) Application->HandleException(std::current_exception());
    return 0;
  }
}

TCloseResult TForm::Close() {
  DispatchScope scope(this);
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return TCloseResult::Refused;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case TCloseAction::caHide:
      Hide();
      return TCloseResult::Hidden;
    case TCloseAction::caFree:
      Release();
      return TCloseResult::Freed;
    default:
      return TCloseResult::Kept;
  }
}

void TForm::Release() { released_ = true; }

void TForm::Free() {
  if (destroying_) return;
  if (dispatchDepth_ > 0) {
    Release();
    return;
  }
  destroying_ = true;
  ++dispatchDepth_;  // OnDestroy may not free the form a second time
  try {
    if (OnDestroy) OnDestroy(this);
  } catch (...) {
    delete this;
    throw;
  }
  delete this;
}

bool TForm::PressF1() {
  DispatchScope scope(this);
  if (!OnHelp) return false;
  bool callHelp = true;
  return OnHelp(HELP_CONTEXT, HelpContext(), callHelp);
}

void TForm::EndDispatch() {
  if (--dispatchDepth_ == 0 && released_ && !destroying_) Free();
}

DispatchScope::DispatchScope(TForm* form) : form_(form) {
  if (form_) ++form_->dispatchDepth_;
}

DispatchScope::~DispatchScope() {
  if (!form_) return;
  try {
    form_->EndDispatch();
  } catch (...) {
    // OnDestroy failed while a released form was being freed; the form is
    // gone either way and a destructor cannot report it.
  }
}

}  // namespace widgets
