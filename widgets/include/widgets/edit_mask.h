// Edit masks of TMaskEdit, as pure functions on the text of the field.
//
// A mask has up to three fields separated by ';': the pattern, whether the
// literals are kept in the text ("1", the default, or "0"), and the character
// shown in an empty position (default '_'). Pattern characters:
//   9 or 0  a digit          L or l  a letter
//   A or a  a letter or digit C or c  any character
//   \x      the literal x    any other character is a literal separator
// Example: "99:99:99:999999;1;0" is fifteen positions, four digit fields
// separated by ':' kept in the text, with "0" shown in an empty position.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

class EditMask {
 public:
  // An empty mask: free text.
  EditMask() = default;
  // Throws std::invalid_argument for a mask that ends in a lone '\' or has
  // a keep-literals field other than "0" or "1".
  static EditMask Parse(std::u16string_view mask);

  bool Empty() const { return slots_.empty(); }
  size_t Length() const { return slots_.size(); }
  bool IsLiteral(size_t pos) const { return slots_.at(pos).literal != 0; }
  char16_t Literal(size_t pos) const { return slots_.at(pos).literal; }
  // Whether `c` may be typed into the editable position `pos`.
  bool Accepts(size_t pos, char16_t c) const;
  char16_t Blank() const { return blank_; }
  bool KeepLiterals() const { return keepLiterals_; }

 private:
  enum class Kind : char { Literal, Digit, Letter, AlphaNum, Any };
  struct Slot {
    Kind kind = Kind::Literal;
    char16_t literal = 0;  // the separator of a literal position, else 0
  };
  std::vector<Slot> slots_;
  char16_t blank_ = u'_';
  bool keepLiterals_ = true;
};

// The contents of a masked field: one entry per mask position; a literal
// position holds its separator, an editable position the typed character or
// 0 while it is empty.
struct MaskedValue {
  std::u16string cells;
};

// A value with every editable position empty.
MaskedValue EmptyValue(const EditMask& mask);
// Fills the positions from `text` one character per position: a character
// the position accepts is kept; a space, the blank character or any other
// character leaves the position empty. Literal positions keep their separator
// whatever the text holds there.
MaskedValue ValueFromText(const EditMask& mask, std::u16string_view text);
// The text as shown: separators, typed characters, the blank character in
// empty positions.
std::u16string DisplayText(const EditMask& mask, const MaskedValue& value);
// The text of the field: the shown text, without the separators when the
// mask does not keep them.
std::u16string FieldText(const EditMask& mask, const MaskedValue& value);

// The first editable position at or after `pos`, or Length() when only
// separators follow: where a character typed at `pos` lands.
size_t SkipSeparators(const EditMask& mask, size_t pos);

// Typing one character at the cursor `pos` (0 … Length). The cursor first
// skips separators; a character the position accepts replaces its contents
// and the cursor moves on past the following separators. Returns the new
// cursor; a refused character (not accepted, or the cursor at the end)
// leaves value and cursor unchanged and returns `pos`. Typing a separator
// character while the cursor stands in front of that separator only moves
// past it.
size_t TypeChar(const EditMask& mask, MaskedValue& value, size_t pos, char16_t c);
// Backspace at the cursor: empties the nearest editable position before it
// and returns that position (or `pos` when there is none).
size_t Backspace(const EditMask& mask, MaskedValue& value, size_t pos);
// Delete at the cursor: empties the editable position a character typed at
// `pos` would fill and returns the cursor past it and the separators that
// follow, so that Delete held down empties the field forwards as Backspace
// does backwards (`pos` when only separators follow).
size_t DeleteForward(const EditMask& mask, MaskedValue& value, size_t pos);

}  // namespace widgets
