// TMaskEdit: a one-line edit field whose input follows an edit mask
// (widgets/edit_mask.h). Without a mask it is a plain edit of at most
// MaxLength characters.
#pragma once

#include "widgets/control.h"
#include "widgets/edit_mask.h"

namespace widgets {

class TMaskEdit : public TControl {
 public:
  const char* KindName() const override { return "TMaskEdit"; }

  const std::u16string& EditMaskText() const { return maskText_; }
  // Sets the mask and reapplies the current text to it. Throws
  // std::invalid_argument for a malformed mask.
  void SetEditMask(const std::u16string& mask);
  const EditMask& Mask() const { return mask_; }

  // The text of the field as the user sees it: with the mask, every empty
  // position shows the mask's blank character (and separators are left out
  // when the mask does not keep them).
  std::u16string Text() const;
  // The text as shown on screen, always with the separators.
  std::u16string EditText() const;
  // Sets the text from the program (fires OnChange when the shown text
  // changes). With a mask, see ValueFromText for how characters are placed.
  void SetText(const std::u16string& text);

  // 0 means no limit. Applies to fields without a mask.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v) { maxLength_ = v; }

  // The cursor: the position before which the next character is typed.
  size_t SelStart() const { return cursor_; }
  void SetSelStart(size_t pos);
  // The cursor a click at `x` (pixels from the control's left edge) puts:
  // the character boundary of the shown text nearest to x, moved past the
  // separators that follow it (where the next character typed lands).
  size_t CursorAt(int x) const;

  // Whether the field has the keyboard focus of its form's window; the caret
  // (a bar in the text colour at the cursor) is drawn only then.
  bool Focused() const { return focused_; }
  void SetFocused(bool v) { Change(focused_, v); }

  // Headless driving: the user types `keys` at the cursor, one character at a
  // time, each following the mask rules; u'\b' is a backspace, kDeleteKey the
  // Delete key (without a mask it removes the character after the cursor,
  // which stays; with one see DeleteForward). Characters the field refuses
  // are dropped. Does nothing when the field cannot be reached (hidden or
  // disabled). Fires OnChange after each character that changed the text.
  void TypeText(const std::u16string& keys);
  static constexpr char16_t kDeleteKey = u'\x7f';

  void Paint(PaintContext& pc) const override;

  TNotifyEvent OnChange;

 private:
  void ChangedFrom(const std::u16string& before);
  void MoveCursor(size_t pos);
  std::u16string maskText_;
  EditMask mask_;
  MaskedValue value_;     // with a mask
  std::u16string plain_;  // without a mask
  int maxLength_ = 0;
  size_t cursor_ = 0;
  bool focused_ = false;
};

}  // namespace widgets
