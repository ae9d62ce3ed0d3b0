// TForm: a top-level window built from a form description, owning its
// controls.
//
// A form class derives from TForm, registers its handlers by name and loads
// its description in its constructor:
//
//   TMyForm::TMyForm(TApplication* owner) : TForm(owner) {
//     THandlerTable h;
//     h.AddNotify("OkClick", [this](TObject* s) { OkClick(s); });
//     LoadFromResource(PLAT_THIS_MODULE(), "TMYFORM", h);  // Loaded, OnCreate
//   }
//   void TMyForm::Loaded() { Ok = &Get<TJvTransparentButton>("Ok"); }
//
// The form creates its window (plat::CreateWindow) on the constructing
// thread, which owns it from then on. Messages sent to the window
// (plat::SendMessage, from any thread) run on that thread in WndProc, whose
// default dispatches them to the handlers set with SetMessageHandler. The
// automation messages (widgets/automation.h) are answered before WndProc.
//
// Life cycle: Close() asks OnCloseQuery, then runs OnClose; with the action
// caFree the form is freed (OnDestroy, then the object is deleted) as soon
// as no event or message of the form is running, otherwise right after the
// outermost one returns. Free() frees at once. Never `delete` a form
// yourself: the destructor does not fire OnDestroy.
//
// An exception that escapes an event or message handler run for a window
// message goes to the application's HandleException; headless driving calls
// (Click, TurnTo, Close, ...) let it reach their caller.
//
// Every member is [ui thread] (the thread that constructed the form) unless
// it says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "plat/types.h"
#include "widgets/bitmap.h"
#include "widgets/control.h"
#include "widgets/handler_table.h"

namespace widgets {

class TApplication;

// A window message as the form's WndProc receives it.
struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;  // returned to the sender
};

enum class TCloseResult { Refused, Hidden, Freed, Kept };

enum class TBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };

class TForm : public TWinControl {
 public:
  // Registers the form with `owner` (the application object; nullptr
  // for none) and creates its window. Throws std::runtime_error when the
  // platform cannot create the window.
  explicit TForm(TApplication* owner);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  const char* KindName() const override { return "TForm"; }
  TApplication* Owner() const { return owner_; }

  // --- building -----------------------------------------------------------
  // Reads the form description resource `name` of `module`
  // (plat::FindResource, kind Form), creates its controls, binds its events
  // to `handlers`, loads the pictures named in it from `module`, then runs
  // Loaded() and fires OnCreate. Throws FormDescriptionError (an unknown
  // kind, property or parent, an unbound handler, a bad value) or
  // std::runtime_error (no such resource, a missing picture). A form is
  // loaded once.
  void LoadFromResource(plat::ModuleHandle module, const std::string& name,
                        const THandlerTable& handlers);
  // The same from the text of a description; pictures come from
  // `pictureModule`.
  void LoadFromText(std::string_view text, const THandlerTable& handlers,
                    plat::ModuleHandle pictureModule = 0);

  // --- finding controls ---------------------------------------------------
  // The component named `name` (the form itself for its own name), or
  // nullptr.
  TComponent* FindComponent(std::string_view name) const;
  // The component `name` if it has kind T, else nullptr.
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  // The component `name` of kind T; throws std::runtime_error naming it when
  // it is missing or of another kind.
  template <class T>
  T& Get(std::string_view name) const {
    T* c = Find<T>(name);
    if (!c) ThrowNoComponent(name, typeid(T).name());
    return *c;
  }
  // Every component in description order.
  const std::vector<TComponent*>& Components() const { return order_; }

  // --- window -------------------------------------------------------------
  // [any thread] The window's handle (valid from construction to
  // destruction).
  plat::Hwnd Handle() const { return hwnd_; }
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
  void Show();
  void Hide();
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle s) { borderStyle_ = s; }
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool v) { stayOnTop_ = v; }
  bool CenterOnScreen() const { return centerOnScreen_; }
  void SetCenterOnScreen(bool v) { centerOnScreen_ = v; }
  // Which title-bar buttons the window has.
  bool HasSystemMenu() const { return systemMenu_; }
  bool HasMinimizeBox() const { return minimizeBox_; }
  bool HasMaximizeBox() const { return maximizeBox_; }
  void SetBorderIcons(bool systemMenu, bool minimize, bool maximize);
  // Name of the icon resource of the form (empty: none).
  const std::string& IconName() const { return iconName_; }
  void SetIconName(const std::string& name) { iconName_ = name; }

  // --- messages -----------------------------------------------------------
  // Handles a message sent to the window. The default runs the handler set
  // for its number, or leaves Result 0.
  virtual void WndProc(TMessage& message);
  // Sets (or with an empty function removes) the handler of message `msg`.
  void SetMessageHandler(uint32_t msg, std::function<void(TMessage&)> handler);
  // Runs WndProc on the calling thread, which must be the form's thread, and
  // returns the result.
  intptr_t Perform(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);

  // --- life cycle ---------------------------------------------------------
  // The close request of the title bar's close box: OnCloseQuery (refused
  // when CanClose comes back false), then OnClose with the action caHide
  // (caFree is the usual choice of a handler); caHide hides the form, caFree
  // frees it (see above), caNone and caMinimize keep it. After Freed the
  // form pointer may already be invalid.
  TCloseResult Close();
  // Frees the form once no event or message of it is running.
  void Release();
  // Fires OnDestroy and deletes the form. Must not be called from inside an
  // event or message of this form (use Release there).
  void Free();
  // Headless driving: the user presses F1 on the form. Fires OnHelp with
  // HELP_CONTEXT and the form's HelpContext; returns OnHelp's result (false
  // without a handler).
  bool PressF1();

  // --- pictures -----------------------------------------------------------
  // The client area as the user sees it (ClientWidth x ClientHeight), and
  // with `withCaption` a title bar of CaptionHeight() pixels above it:
  // painted afresh from the controls on every call (text is laid out only
  // here), with this system's drawing backend, into plain pixels that a
  // window shows as they are (a blit in WM_PAINT, an XPutImage on Expose)
  // and that headless callers save or compare.
  TBitmap RenderClient(bool withCaption = false) const;

  // --- repainting ---------------------------------------------------------
  // A window that shows the form repaints it only when it changed, and once
  // for any number of changes:
  //
  //   form.SetRepaintHandler([hwnd] { /* ask the system for a repaint */ });
  //   on the paint request:  form.MarkPainted();  show form.RenderClient();
  //
  // Every change of a control that alters the picture (a caption, a colour,
  // a lamp, a dial, a button, a picture drawn on) marks the form changed.
  // The first change after MarkPainted runs the handler; later ones only
  // keep the mark until the next MarkPainted. The handler must not paint
  // or change the form itself: it runs inside the setter that made the
  // change.
  //
  // Marks the form changed (a control's Invalidate comes here).
  void Invalidate();
  // Whether the form changed since MarkPainted (a new form has).
  bool NeedsRepaint() const { return needsRepaint_; }
  // The window is about to paint the current state: clears the mark.
  void MarkPainted() { needsRepaint_ = false; }
  // Sets (or with an empty function removes) what runs when an unchanged
  // form changes.
  void SetRepaintHandler(std::function<void()> handler) { repaintHandler_ = std::move(handler); }
  // Saves RenderClient(withCaption) as a PNG file. Throws std::runtime_error
  // when the file cannot be written.
  void SaveClientPng(const std::string& path, bool withCaption) const;
  static int CaptionHeight();

  void Paint(PaintContext& pc) const override;

  // --- events -------------------------------------------------------------
  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnDestroy;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  THelpEvent OnHelp;

 protected:
  // Runs once the description is built, before OnCreate: the place for a
  // form class to look up its controls.
  virtual void Loaded() {}
  // Adds a component created by code (the form takes ownership).
  void AdoptComponent(std::unique_ptr<TComponent> c, const std::string& name);

 private:
  friend class FormBuilder;
  friend class DispatchScope;
  friend class TApplication;
  [[noreturn]] static void ThrowNoComponent(std::string_view name, const char* kind);
  void EndDispatch();
  intptr_t HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam);

  TApplication* owner_;
  plat::Hwnd hwnd_ = 0;
  std::vector<std::unique_ptr<TComponent>> owned_;
  std::vector<TComponent*> order_;
  std::map<std::string, TComponent*, std::less<>> byName_;
  std::map<uint32_t, std::function<void(TMessage&)>> messageHandlers_;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  bool stayOnTop_ = false;
  bool centerOnScreen_ = false;
  bool systemMenu_ = true;
  bool minimizeBox_ = true;
  bool maximizeBox_ = true;
  std::string iconName_;
  bool loaded_ = false;
  bool needsRepaint_ = true;
  std::function<void()> repaintHandler_;
  int dispatchDepth_ = 0;
  bool released_ = false;
  bool destroying_ = false;
};

// Marks an event or message of `form` in progress; a form released meanwhile
// is freed when the outermost scope ends. Every headless driving call opens
// one, so a handler may close its own form.
class DispatchScope {
 public:
  explicit DispatchScope(TForm* form);
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  TForm* form_;
};

}  // namespace widgets
