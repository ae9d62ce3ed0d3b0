// Edit mask parsing and the input rules of a masked field.
#include "widgets/edit_mask.h"

namespace widgets {

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) {
  // ASCII letters and every letter-like code unit above Latin-1 punctuation.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0;
}
// Splits "pattern;keep;blank" at unescaped ';'.
std::vector<std::u16string_view> SplitFields(std::u16string_view mask) {
  // The views point into `mask` and keep their backslashes, so Parse still sees the escapes. There
  // is at least one field, even for an empty mask.
  std::vector<std::u16string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == u'\\') {
      // Passing over the escaped character keeps its ';' in the field: `99\;1` is one field, not
      // two.
      ++i;
    } else if (mask[i] == u';') {
      fields.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(mask.substr(start));
  return fields;
}
}  // namespace

// Gives one slot per position, an escape and its character sharing one. An empty mask has no
// slots; a malformed one throws std::invalid_argument.
EditMask EditMask::Parse(std::u16string_view mask) {
  EditMask m;
  if (mask.empty()) return m;
  const auto fields = SplitFields(mask);
  if (fields.size() > 3) throw std::invalid_argument("edit mask has more than three fields");
  const std::u16string_view pattern = fields[0];
  for (size_t i = 0; i < pattern.size(); ++i) {
    Slot s;
    switch (pattern[i]) {
      case u'9': case u'0': s.kind = Kind::Digit; break;
      case u'L': case u'l': s.kind = Kind::Letter; break;
      case u'A': case u'a': s.kind = Kind::AlphaNum; break;
      case u'C': case u'c': s.kind = Kind::Any; break;
      case u'\\':
        if (i + 1 >= pattern.size()) throw std::invalid_argument("edit mask ends in '\\'");
        s.literal = pattern[++i];
        break;
      default: s.literal = pattern[i]; break;
    }
    m.slots_.push_back(s);
  }
  if (fields.size() >= 2) {
    // An absent field leaves the default, but a present one must be exactly 0 or 1: "99;" throws
    // because its second field is empty.
    if (fields[1] == u"1") m.keepLiterals_ = true;
    else if (fields[1] == u"0") m.keepLiterals_ = false;
    else throw std::invalid_argument("edit mask keep-literals field is not 0 or 1");
  }
  if (fields.size() >= 3) {
    if (fields[2].size() != 1) throw std::invalid_argument("edit mask blank field is not one character");
    m.blank_ = fields[2][0];
  }
  return m;
}

bool EditMask::Accepts(size_t pos, char16_t c) const {
  if (pos >= slots_.size()) return false;
  switch (slots_[pos].kind) {
    // Separators take no input, so callers step past them before asking.
    case Kind::Literal: return false;
    case Kind::Digit: return IsDigit(c);
    case Kind::Letter: return IsLetter(c);
    case Kind::AlphaNum: return IsDigit(c) || IsLetter(c);
    // Refusing control codes also keeps out 0, which marks an empty cell.
    case Kind::Any: return c >= 0x20;
  }
  return false;
}

MaskedValue EmptyValue(const EditMask& mask) {
  MaskedValue v;
  v.cells.resize(mask.Length(), 0);
  for (size_t i = 0; i < mask.Length(); ++i) {
    if (mask.IsLiteral(i)) v.cells[i] = mask.Literal(i);
  }
  return v;
}

// Characters are matched by position and never shifted: with mask "99/99", "12/x4" gives 1, 2, an
// empty cell and 4 around the separator.
MaskedValue ValueFromText(const EditMask& mask, std::u16string_view text) {
  MaskedValue v = EmptyValue(mask);
  for (size_t i = 0; i < mask.Length() && i < text.size(); ++i) {
    if (mask.IsLiteral(i)) continue;
    // A space or the blank character means "empty", even where the
    // position would accept it.
    if (text[i] != u' ' && text[i] != mask.Blank() && mask.Accepts(i, text[i])) v.cells[i] = text[i];
  }
  return v;
}

std::u16string DisplayText(const EditMask& mask, const MaskedValue& value) {
  std::u16string out(mask.Length(), u' ');
  for (size_t i = 0; i < mask.Length(); ++i) {
    // A value shorter than the mask reads as empty at the end, so the result has the mask's length
    // regardless.
    const char16_t c = i < value.cells.size() ? value.cells[i] : 0;
    out[i] = mask.IsLiteral(i) ? mask.Literal(i) : (c == 0 ? mask.Blank() : c);
  }
  return out;
}

// Without literals, empty positions still show as blanks: "99/99" with blank '_' and only the
// first digit typed gives "1___".
std::u16string FieldText(const EditMask& mask, const MaskedValue& value) {
  const std::u16string shown = DisplayText(mask, value);
  if (mask.KeepLiterals()) return shown;
  std::u16string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!mask.IsLiteral(i)) out += shown[i];
  }
  return out;
}

size_t SkipSeparators(const EditMask& mask, size_t pos) {
  size_t p = pos;
  while (p < mask.Length() && mask.IsLiteral(p)) ++p;
  return p;
}

// Returns the new cursor, or `pos` unchanged if the character is refused. In "99/99", a digit
// typed at 1 is stored there and the cursor lands on 3, past the separator.
size_t TypeChar(const EditMask& mask, MaskedValue& value, size_t pos, char16_t c) {
  // Typing the separator that stands at the cursor steps over it.
  if (pos < mask.Length() && mask.IsLiteral(pos) && mask.Literal(pos) == c) return pos + 1;
  size_t p = SkipSeparators(mask, pos);
  if (p >= mask.Length() || !mask.Accepts(p, c)) return pos;
  // Brings the cells to the mask's length so that the write below stays in range; characters that
  // still fit their positions survive.
  if (value.cells.size() != mask.Length()) value = ValueFromText(mask, DisplayText(mask, value));
  value.cells[p] = c;
  return SkipSeparators(mask, p + 1);
}

// Clears the nearest input position before the cursor and returns it: from 3 in "99/99" that is 1.
// With none before it, the cursor stays.
size_t Backspace(const EditMask& mask, MaskedValue& value, size_t pos) {
  size_t p = std::min(pos, mask.Length());
  while (p > 0) {
    --p;
    if (!mask.IsLiteral(p)) {
      if (p < value.cells.size()) value.cells[p] = 0;
      return p;
    }
  }
  return pos;
}

// Later cells keep their places; only the cursor moves on, to the next input position or the
// mask's end.
size_t DeleteForward(const EditMask& mask, MaskedValue& value, size_t pos) {
  const size_t p = SkipSeparators(mask, pos);
  if (p >= mask.Length()) return pos;
  if (p < value.cells.size()) value.cells[p] = 0;
  return SkipSeparators(mask, p + 1);
}

}  // namespace widgets
