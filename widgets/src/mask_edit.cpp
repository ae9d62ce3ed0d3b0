// TMaskEdit: field contents, cursor and typing through the edit mask.
#include "widgets/mask_edit.h"

#include "paint_context.h"
#include "widgets/form.h"

namespace widgets {

void TMaskEdit::SetEditMask(const std::u16string& mask) {
  const std::u16string before = EditText();
  EditMask parsed = EditMask::Parse(mask);
  const std::u16string current = before;
  maskText_ = mask;
  mask_ = std::move(parsed);
  if (mask_.Empty()) {
    plain_ = current;
  } else {
    value_ = ValueFromText(mask_, current);
  }
  cursor_ = std::min(cursor_, mask_.Empty() ? plain_.size() : mask_.Length());
  ChangedFrom(before);
}

std::u16string TMaskEdit::Text() const {
  if (mask_.Empty()) return plain_;
  return FieldText(mask_, value_);
}

std::u16string TMaskEdit::EditText() const {
  if (mask_.Empty()) return plain_;
  return DisplayText(mask_, value_);
}

void TMaskEdit::SetText(const std::u16string& text) {
  const std::u16string before = EditText();
  if (mask_.Empty()) {
    plain_ = maxLength_ > 0 && text.size() > static_cast<size_t>(maxLength_) ? text.substr(0, static_cast<size_t>(maxLength_)) : text;
  } else {
    value_ = ValueFromText(mask_, text);
  }
  ChangedFrom(before);
}

void TMaskEdit::SetSelStart(size_t pos) {
  cursor_ = std::min(pos, mask_.Empty() ? plain_.size() : mask_.Length());
}

void TMaskEdit::TypeText(const std::u16string& keys) {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract()) return;
  for (char16_t k : keys) {
    const std::u16string before = EditText();
    if (mask_.Empty()) {
      if (k == u'\b') {
        if (cursor_ > 0) plain_.erase(--cursor_, 1);
      } else if (k >= 0x20 && (maxLength_ <= 0 || plain_.size() < static_cast<size_t>(maxLength_))) {
        plain_.insert(plain_.begin() + static_cast<ptrdiff_t>(cursor_), k);
        ++cursor_;
      }
    } else if (k == u'\b') {
      cursor_ = Backspace(mask_, value_, cursor_);
    } else {
      cursor_ = TypeChar(mask_, value_, cursor_, k);
    }
    ChangedFrom(before);
  }
}

void TMaskEdit::ChangedFrom(const std::u16string& before) {
  if (EditText() == before) return;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TMaskEdit::Paint(PaintContext& pc) const {
  pc.FillRect(0, 0, Width(), Height(), Color());
  pc.Bevel(0, 0, Width(), Height(), false, 2);
  pc.PushClip(2, 2, Width() - 4, Height() - 4);
  pc.Text(2, 0, EditText(), Font(), Enabled() ? Font().Color : kShadow, -1, Height());
  pc.PopClip();
}

}  // namespace widgets
