// TControl and TWinControl: parent links, positions and shared headless
// driving (right click, hover).
#include "widgets/control.h"

#include <algorithm>

#include "widgets/form.h"
#include "widgets/popup_menu.h"
#include "widgets/status_bar.h"

namespace widgets {

// Links controls into a parent tree without owning one another, and walks it upward for positions
// and for whether a user could reach a control. InsertControl and RemoveControl keep a child's
// parent link and the parent's child list in step, and both destructors undo these links from
// their side. Simulated right clicks and hovers run inside a DispatchScope on the owning form.
TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

void TControl::RefreshSize() {
  sizeStale_ = false;
  ComputeSize();
}

void TControl::Invalidate() {
  TForm* form = OwnerForm();
  if (form == nullptr) form = dynamic_cast<TForm*>(this);
  if (form != nullptr) form->Invalidate();
}

// Sums offsets up to, but not including, the topmost control: a button at 5 in a panel at 10 on a
// form at 200 gives 15.
int TControl::ClientOriginX() const {
  int x = 0;
  for (const TControl* c = this; c->parent_; c = c->parent_) x += c->Left();
  return x;
}

int TControl::ClientOriginY() const {
  int y = 0;
  for (const TControl* c = this; c->parent_; c = c->parent_) y += c->Top();
  return y;
}

bool TControl::CanUserInteract() const {
  for (const TControl* c = this; c; c = c->parent_) {
    // The form's own visibility does not count: headless driving may work
    // on a form that is not shown yet.
    if (!c->enabled_ || (!c->visible_ && !dynamic_cast<const TForm*>(c))) return false;
  }
  return true;
}

TPopupMenu* TControl::RightClick() {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract() || !popupMenu_ || !popupMenu_->AutoPopup()) return nullptr;
  if (popupMenu_->OnPopup) popupMenu_->OnPopup(popupMenu_);
  return popupMenu_;
}

void TControl::HoverMouse() {
  TForm* form = OwnerForm();
  if (!form) return;
  DispatchScope scope(form);
  for (TComponent* c : form->Components()) {
    auto* bar = dynamic_cast<TStatusBar*>(c);
    if (bar && bar->AutoHint() && !bar->Panels().empty()) bar->SetPanelText(0, hint_);
  }
}

TWinControl::~TWinControl() {
  // A child may outlive its parent; a stale link would make its destructor call RemoveControl on a
  // destroyed object.
  for (TControl* c : children_) c->parent_ = nullptr;
}

void TWinControl::InsertControl(TControl* child) {
  if (!child || child == this) return;
  // Detaching first keeps a child in one list; inserting it again under the same parent moves it
  // to the end.
  if (child->parent_) child->parent_->RemoveControl(child);
  child->parent_ = this;
  children_.push_back(child);
  Invalidate();
}

void TWinControl::RemoveControl(TControl* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    Invalidate();
  }
}

}  // namespace widgets
