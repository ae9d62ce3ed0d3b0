// A form on the screen: style, painting and user input.
#include "form_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "plat/screen.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

// The dial's pointer sweeps 300 degrees clockwise from 150 degrees left of
// the top (Min) to 150 degrees right of it (Max).
constexpr double kDialSweep = 300.0;

plat::ScreenStyle StyleOf(const TForm& form) {
  plat::ScreenStyle s;
  s.caption = form.Caption();
  s.clientWidth = form.ClientWidth();
  s.clientHeight = form.ClientHeight();
  s.left = form.Left();
  s.top = form.Top();
  s.centerOnScreen = form.CenterOnScreen();
  s.dialogFrame = form.BorderStyle() != TBorderStyle::bsSizeable;
  s.systemMenu = form.HasSystemMenu();
  s.minimizeBox = form.HasMinimizeBox();
  s.maximizeBox = form.HasMaximizeBox();
  s.stayOnTop = form.StayOnTop();
  return s;
}

// The innermost visible control under (x, y) of the form's client area, or
// nullptr over the form itself.
TControl* ControlAt(const TWinControl& parent, int x, int y) {
  const auto& children = parent.Controls();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible()) continue;
    const int left = c->ClientOriginX(), top = c->ClientOriginY();
    if (x < left || y < top || x >= left + c->Width() || y >= top + c->Height()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (TControl* inner = ControlAt(*w, x, y)) return inner;
    }
    return c;
  }
  return nullptr;
}

// The direction of (x, y) from the dial's centre, in degrees clockwise from
// the top (-180 … 180); false at the centre itself, which has none.
bool DialAngleAt(const TJvDialButton& d, int x, int y, double& degrees) {
  const double cx = d.ClientOriginX() + d.Width() / 2.0, cy = d.ClientOriginY() + d.Height() / 2.0;
  const double dx = x - cx, dy = y - cy;
  if (dx == 0 && dy == 0) return false;
  degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
  return true;
}

// The dial position that points towards `degrees`; the gap below the knob,
// outside the sweep, gives the end on its side.
int DialPositionAt(const TJvDialButton& d, double degrees) {
  degrees = std::clamp(degrees, -kDialSweep / 2, kDialSweep / 2);
  const double frac = (degrees + kDialSweep / 2) / kDialSweep;
  return d.Min() + static_cast<int>(std::lround(frac * (d.Max() - d.Min())));
}

// Whether the pointer went from direction `from` to `to` across the bottom
// of the knob (through the gap between Max and Min): the shorter way between
// the two passes there. Moves come far apart when the display merges them.
bool CrossesDialBottom(double from, double to) { return std::abs(to - from) > 180; }

// The user's input on one form. The form outlives it: the screen window,
// which holds it, goes when the form's window is destroyed.
class FormInput {
 public:
  explicit FormInput(TForm& form) : form_(form) {}

  // [ui thread]
  void Handle(const plat::InputEvent& e) {
    TApplication* app = form_.Owner();
    // A form closed by this input is freed when the scope ends.
    DispatchScope scope(&form_);
    try {
      Dispatch(e);
    } catch (...) {
      if (app) app->HandleException(std::current_exception());
      else if (Application) Application->HandleException(std::current_exception());
    }
  }

 private:
  void Dispatch(const plat::InputEvent& e) {
    switch (e.kind) {
      case plat::InputKind::MouseDown: MouseDown(e); break;
      case plat::InputKind::MouseUp: MouseUp(e); break;
      case plat::InputKind::MouseMove: MouseMove(e); break;
      case plat::InputKind::Wheel:
        if (auto* d = dynamic_cast<TJvDialButton*>(ControlAt(form_, e.x, e.y)))
          d->TurnTo(d->Position() + e.wheelSteps);
        break;
      case plat::InputKind::Key: KeyDown(e); break;
      case plat::InputKind::Char:
        if (focus_ && focus_->CanUserInteract()) focus_->TypeText(std::u16string(1, e.ch));
        break;
      case plat::InputKind::CloseBox: form_.Close(); break;
      case plat::InputKind::FocusGained:
      case plat::InputKind::FocusLost:
        // The field keeps the focus of the form; its caret shows only while
        // the window has the keyboard.
        windowHasKeys_ = e.kind == plat::InputKind::FocusGained;
        if (focus_) focus_->SetFocused(windowHasKeys_);
        break;
    }
  }

  void MouseDown(const plat::InputEvent& e) {
    TControl* c = ControlAt(form_, e.x, e.y);
    if (e.button == plat::MouseButton::Right) {
      if (c) c->RightClick();
      return;
    }
    if (e.button != plat::MouseButton::Left || !c || !c->CanUserInteract()) return;
    if (auto* d = dynamic_cast<TJvDialButton*>(c)) {
      FocusOn(nullptr);
      dragging_ = d;
      pastStop_ = false;
      if (DialAngleAt(*d, e.x, e.y, dragAngle_)) d->SetPosition(DialPositionAt(*d, dragAngle_));
      else dragAngle_ = 0;
    } else if (dynamic_cast<TJvTransparentButton*>(c) || dynamic_cast<TCheckBox*>(c)) {
      FocusOn(nullptr);
      pressed_ = c;
    } else if (auto* edit = dynamic_cast<TMaskEdit*>(c)) {
      FocusOn(edit);
      edit->SetSelStart(edit->CursorAt(e.x - edit->ClientOriginX()));
    }
  }

  // The keys go to `edit` from now on (nullptr: to no field). A press on a
  // control that answers the mouse takes the focus from the field; a press
  // on a label or the form's background leaves it where it is.
  void FocusOn(TMaskEdit* edit) {
    if (focus_ == edit) return;
    if (focus_) focus_->SetFocused(false);
    focus_ = edit;
    if (focus_) focus_->SetFocused(windowHasKeys_);
  }

  void MouseUp(const plat::InputEvent& e) {
    if (e.button != plat::MouseButton::Left) return;
    if (TJvDialButton* d = dragging_) {
      dragging_ = nullptr;
      d->TurnTo(d->Position());  // the release: OnMouseUp
    }
    TControl* pressed = pressed_;
    pressed_ = nullptr;
    // A click is a press and a release over the same control.
    if (!pressed || ControlAt(form_, e.x, e.y) != pressed) return;
    if (auto* b = dynamic_cast<TJvTransparentButton*>(pressed)) b->Click();
    else if (auto* box = dynamic_cast<TCheckBox*>(pressed)) box->Click();
  }

  void MouseMove(const plat::InputEvent& e) {
    if (TJvDialButton* d = dragging_) {
      double degrees = 0;
      if (!DialAngleAt(*d, e.x, e.y, degrees)) return;
      // The knob turns between its stops: a pointer that goes on past an
      // end, through the gap at the bottom, leaves it at that end (instead
      // of making it jump to the other) until it comes back the same way.
      if (CrossesDialBottom(dragAngle_, degrees)) {
        pastStop_ = !pastStop_;
        if (pastStop_ && d->CanUserInteract()) d->SetPosition(dragAngle_ > 0 ? d->Max() : d->Min());
      }
      dragAngle_ = degrees;
      if (!pastStop_ && d->CanUserInteract()) d->SetPosition(DialPositionAt(*d, degrees));
      return;
    }
    TControl* c = ControlAt(form_, e.x, e.y);
    if (c != hovered_) {
      hovered_ = c;
      if (c) c->HoverMouse();
    }
  }

  void KeyDown(const plat::InputEvent& e) {
    if (e.key == plat::Key::F1) {
      form_.PressF1();
      return;
    }
    if (!focus_ || !focus_->CanUserInteract()) return;
    const size_t at = focus_->SelStart();
    switch (e.key) {
      case plat::Key::Backspace: focus_->TypeText(u"\b"); break;
      case plat::Key::Delete: focus_->TypeText(std::u16string(1, TMaskEdit::kDeleteKey)); break;
      case plat::Key::Left: if (at > 0) focus_->SetSelStart(at - 1); break;
      case plat::Key::Right: focus_->SetSelStart(at + 1); break;
      case plat::Key::Home: focus_->SetSelStart(0); break;
      case plat::Key::End: focus_->SetSelStart(focus_->EditText().size()); break;
      default: break;
    }
  }

  TForm& form_;
  TJvDialButton* dragging_ = nullptr;
  double dragAngle_ = 0;   // the pointer's direction from the dragged knob's centre
  bool pastStop_ = false;  // the pointer went on past an end of the dragged knob
  TControl* pressed_ = nullptr;
  TControl* hovered_ = nullptr;
  TMaskEdit* focus_ = nullptr;
  // Whether the window has the keyboard: until the system says otherwise,
  // the window the user clicks into has it.
  bool windowHasKeys_ = true;
};

}  // namespace

void ShowFormOnScreen(TForm& form) {
  auto input = std::make_shared<FormInput>(form);
  plat::ScreenCallbacks callbacks;
  TForm* f = &form;
  callbacks.paint = [f](plat::ScreenFrame& frame) {
    f->MarkPainted();
    const TBitmap picture = f->RenderClient(false);
    frame.width = picture.Width();
    frame.height = picture.Height();
    frame.pixels = picture.Pixels();
    frame.caption = f->Caption();
  };
  callbacks.input = [input](const plat::InputEvent& e) { input->Handle(e); };
  // Any number of changes between two paints give one repaint.
  const plat::Hwnd hwnd = form.Handle();
  if (plat::ShowOnScreen(hwnd, StyleOf(form), std::move(callbacks)))
    form.SetRepaintHandler([hwnd] { plat::InvalidateScreen(hwnd); });
}

void HideFormFromScreen(TForm& form) {
  form.SetRepaintHandler({});
  plat::HideFromScreen(form.Handle());
}

}  // namespace widgets
