// Base classes of every component: TObject (the sender of events),
// TComponent (a named member of a form) and TControl (a visible control with
// a parent, bounds, caption, colour and font), and TWinControl (a control
// that holds child controls).
//
// All controls belong to the thread that owns their form; every member here
// is [ui thread]. Other threads reach a form only through window messages.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "widgets/types.h"

namespace widgets {

class TForm;
class TWinControl;
class TPopupMenu;
class PaintContext;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A named component of a form. The form owns it and frees it with itself.
class TComponent : public TObject {
 public:
  ~TComponent() override = default;

  const std::string& Name() const { return name_; }
  // The form the component belongs to (nullptr for a form itself).
  TForm* OwnerForm() const { return owner_; }
  // The kind name as it appears in a form description ("TLabel", ...).
  virtual const char* KindName() const = 0;

  intptr_t Tag = 0;

 protected:
  TComponent() = default;

 private:
  friend class TForm;
  friend class FormBuilder;
  std::string name_;
  TForm* owner_ = nullptr;
};

// A visible control. Left/Top are relative to the parent's client area.
// A control without its own font or colour takes those of its parent when it
// is created.
class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const {
    EnsureSize();
    return bounds_.Width;
  }
  int Height() const {
    EnsureSize();
    return bounds_.Height;
  }
  TRect Bounds() const {
    EnsureSize();
    return bounds_;
  }
  void SetLeft(int v) { Change(bounds_.Left, v); }
  void SetTop(int v) { Change(bounds_.Top, v); }
  virtual void SetWidth(int v) {
    EnsureSize();
    Change(bounds_.Width, v);
  }
  virtual void SetHeight(int v) {
    EnsureSize();
    Change(bounds_.Height, v);
  }
  void SetBounds(int left, int top, int width, int height);
  // Position of the control's top left corner in the form's client area.
  int ClientOriginX() const;
  int ClientOriginY() const;

  const std::u16string& Caption() const { return caption_; }
  virtual void SetCaption(const std::u16string& text) { Change(caption_, text); }

  TColor Color() const { return color_; }
  void SetColor(TColor c) { Change(color_, c); }

  const TFont& Font() const { return font_; }
  // The writable font: the control may have changed when the caller is
  // done with it, so it counts as changed.
  TFont& Font() {
    EnsureSize();
    Invalidate();
    return font_;
  }
  void SetFont(const TFont& f) {
    EnsureSize();
    Change(font_, f);
  }
  // The colour of the text: it leaves the size of the text as it is.
  void SetFontColor(TColor c) { Change(font_.Color, c); }

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Change(visible_, v); }
  // Whether the control itself is enabled.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { Change(enabled_, v); }
  // Whether the user can reach the control: it and all its parents are
  // enabled, and visible up to the form (whose own visibility is not
  // checked, so that a form can be driven before it is shown).
  bool CanUserInteract() const;

  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& h) { hint_ = h; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v) { showHint_ = v; }

  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }

  // Context menu shown on a right click (nullptr: none).
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* m) { popupMenu_ = m; }

  // Headless driving: a right click on the control. Returns the context menu
  // that would open (nullptr when there is none); the menu's OnPopup fires.
  TPopupMenu* RightClick();
  // Headless driving: the mouse comes to rest over the control. A status bar
  // of the form with AutoHint shows the control's hint in its first panel.
  void HoverMouse();

  // Draws the control (not its children) onto the form image. The context's
  // origin is the control's top left corner.
  virtual void Paint(PaintContext& pc) const = 0;

  // The control looks different now: its form needs repainting (see
  // TForm::Invalidate). Every setter that changes what is drawn calls it.
  void Invalidate();

 protected:
  TControl() = default;

  // Sets `field` to `value`; when that changes it, the control needs
  // repainting.
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  // A text compared as bytes: equal units are equal bytes, and a byte
  // comparison is cheaper than comparing unit by unit for texts redrawn at
  // every step of a run.
  void Change(std::u16string& field, const std::u16string& value) {
    if (field.size() == value.size() &&
        std::memcmp(field.data(), value.data(), field.size() * sizeof(char16_t)) == 0) {
      return;
    }
    field = value;
    Invalidate();
  }

  // A control whose size follows its content (a label fitted to its text)
  // marks the size stale when the content changes; it is computed by
  // ComputeSize when the size is next read or set, or the font touched, so
  // that any number of changes between two looks cost one computation.
  void MarkSizeStale() { sizeStale_ = true; }
  void EnsureSize() const {
    if (sizeStale_) const_cast<TControl*>(this)->RefreshSize();
  }
  virtual void ComputeSize() {}

 private:
  friend class TWinControl;
  friend class FormBuilder;
  void RefreshSize();
  bool sizeStale_ = false;
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  std::u16string caption_;
  TColor color_ = clSilver;
  TFont font_;
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string hint_;
  bool showHint_ = false;
  int helpContext_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
};

// A control that holds child controls, painted after (above) it in the order
// they were inserted.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  const std::vector<TControl*>& Controls() const { return children_; }
  // Makes `child` a child of this control (the form keeps ownership).
  void InsertControl(TControl* child);
  void RemoveControl(TControl* child);

 private:
  std::vector<TControl*> children_;
};

}  // namespace widgets
