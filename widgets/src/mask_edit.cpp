// TMaskEdit: field contents, cursor and typing through the edit mask.
#include "widgets/mask_edit.h"

#include <vector>

#include "paint_context.h"
#include "widgets/form.h"
#include "widgets/text_caret.h"
#include "widgets/text_metrics.h"

namespace widgets {

namespace {
// Where the text starts, from the control's left edge: inside the bevel.
constexpr int kTextLeft = 2;
}  // namespace

// Keeps the field's contents in one of two stores, plain_ without a mask and value_ with one, and
// routes typing, cursor and painting by whether the mask is empty. Methods that change the
// contents or the mask first take EditText, then change the state, then call ChangedFrom, which
// repaints and fires OnChange only if the displayed text differs. The cursor is an index into that
// displayed text.
void TMaskEdit::SetEditMask(const std::u16string& mask) {
  const std::u16string before = EditText();
  // Parsed before any member changes, so a failure here would leave the old mask and contents in
  // place.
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

// The length limit applies only without a mask, and 0 or less means none: with a limit of 5,
// "abcdefg" becomes "abcde".
void TMaskEdit::SetText(const std::u16string& text) {
  const std::u16string before = EditText();
  if (mask_.Empty()) {
    plain_ = maxLength_ > 0 && text.size() > static_cast<size_t>(maxLength_) ? text.substr(0, static_cast<size_t>(maxLength_)) : text;
  } else {
    value_ = ValueFromText(mask_, text);
  }
  ChangedFrom(before);
}

// The limit matters to callers: the Right key passes SelStart() + 1 even at the end of the text.
void TMaskEdit::SetSelStart(size_t pos) {
  MoveCursor(std::min(pos, mask_.Empty() ? plain_.size() : mask_.Length()));
}

size_t TMaskEdit::CursorAt(int x) const {
  const std::vector<int> boundaries = CharacterBoundaries(EditText(), Font());
  const size_t nearest = NearestBoundary(boundaries, x - kTextLeft);
  return mask_.Empty() ? nearest : SkipSeparators(mask_, nearest);
}

void TMaskEdit::MoveCursor(size_t pos) {
  if (pos == cursor_) return;
  cursor_ = pos;
  // The caret moves with it.
  if (focused_) Invalidate();
}

// Each key is a change of its own: typing "ab" into an empty field without mask or limit fires
// OnChange for "a" and again for "ab".
void TMaskEdit::TypeText(const std::u16string& keys) {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract()) return;
  for (char16_t k : keys) {
    const std::u16string before = EditText();
    size_t at = cursor_;
    if (mask_.Empty()) {
      if (k == u'\b') {
        // Removes the character left of the cursor and moves there: "abc" with the cursor at 2
        // becomes "ac" with the cursor at 1.
        if (at > 0) plain_.erase(--at, 1);
      } else if (k == kDeleteKey) {
        if (at < plain_.size()) plain_.erase(at, 1);
      } else if (k >= 0x20 && (maxLength_ <= 0 || plain_.size() < static_cast<size_t>(maxLength_))) {
        plain_.insert(plain_.begin() + static_cast<ptrdiff_t>(at), k);
        ++at;
      }
    } else if (k == u'\b') {
      at = Backspace(mask_, value_, at);
    } else if (k == kDeleteKey) {
      at = DeleteForward(mask_, value_, at);
    } else {
      at = TypeChar(mask_, value_, at, k);
    }
    // The cursor moves before OnChange runs, so the handler sees the new position and may set
    // another, which the next key then starts from.
    MoveCursor(at);
    ChangedFrom(before);
  }
}

void TMaskEdit::ChangedFrom(const std::u16string& before) {
  if (EditText() == before) return;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TMaskEdit::Paint(PaintContext& pc) const {
  const std::u16string shown = EditText();
  pc.FillRect(0, 0, Width(), Height(), Color());
  pc.Bevel(0, 0, Width(), Height(), false, 2);
  pc.PushClip(2, 2, Width() - 4, Height() - 4);
  pc.Text(kTextLeft, 0, shown, Font(), Enabled() ? Font().Color : kShadow, -1, Height());
  if (focused_ && Enabled()) {
    // The line box is centred in the field as the text is; an empty field
    // has the height of a space.
    const int lineHeight = MeasureText(shown.empty() ? u" " : shown, Font()).height;
    // The caret takes its boundaries from the same string and font as the text above, and the same
    // left edge, so it falls between the drawn characters.
    const TRect bar = CaretBar(CharacterBoundaries(shown, Font()), cursor_, kTextLeft,
                               (Height() - lineHeight) / 2, lineHeight);
    pc.FillRect(bar.Left, bar.Top, bar.Width, bar.Height, Font().Color);
  }
  pc.PopClip();
}

}  // namespace widgets
