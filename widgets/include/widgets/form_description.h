// The form description format (documented in widgets/FORMAT.md): parsing of
// the text into blocks of properties. Values are checked and applied by the
// form builder (TForm::LoadFromText), which reports errors with the same
// line numbers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// A malformed or unusable form description. what() reads
// "form description line N: <reason>" (N 0 when no line applies).
class FormDescriptionError : public std::runtime_error {
 public:
  FormDescriptionError(int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

struct DescProperty {
  std::string key;
  std::string value;  // the raw text after '=', trimmed
  int line = 0;
};

struct DescObject {
  std::string name;
  std::string kind;  // "TForm" for the form block
  int line = 0;
  std::vector<DescProperty> properties;
  // The property `key`, or nullptr.
  const DescProperty* Find(std::string_view key) const;
};

struct FormDescription {
  DescObject form;
  std::vector<DescObject> objects;  // in file order
};

// Splits the text into the form block and the object blocks. Throws
// FormDescriptionError for a line outside a block, a block without "end",
// a missing or repeated form block, a duplicate name, or a line
// that is not "key = value".
FormDescription ParseFormDescription(std::string_view text);

// Value helpers shared by the builder (all throw FormDescriptionError with
// the property's line):
// a quoted UTF-8 string with \" \\ \n \t escapes, returned as UTF-16;
std::u16string ParseQuoted(const DescProperty& p);
std::u16string ParseQuoted(std::string_view text, int line);
// a decimal integer (optionally negative);
int ParseInt(const DescProperty& p);
// "true" or "false";
bool ParseBool(const DescProperty& p);
// a colour "#RRGGBB";
uint32_t ParseColor(const DescProperty& p);
// whitespace-separated words, with quoted strings kept as one word (quotes
// included).
std::vector<std::string> SplitWords(const DescProperty& p);

}  // namespace widgets
