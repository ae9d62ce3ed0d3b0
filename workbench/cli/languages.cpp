/*
 * Looks up languages in one constant table, by number, code or English name, and lists them for
 * help and errors. LanguageOf returns a pointer into that table, which stays valid for the whole
 * run.
 */
#include "workbench/cli/languages.h"

#include <cctype>
#include <charconv>

namespace wb {
namespace {

// Codes must be lower case, because ReadLanguage compares them with lowered text.
constexpr Language kLanguages[] = {
    {1, "ar", "Arabic"},    {4, "zh", "Chinese"},     {7, "de", "German"},   {9, "en", "English"},
    {10, "es", "Spanish"},  {12, "fr", "French"},     {13, "he", "Hebrew"},  {16, "it", "Italian"},
    {17, "ja", "Japanese"}, {22, "pt", "Portuguese"}, {25, "ru", "Russian"}, {33, "id", "Indonesian"},
    {57, "hi", "Hindi"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const Language* LanguageOf(uint16_t number) {
  for (const Language& l : kLanguages)
    if (l.number == number) return &l;
  return nullptr;
}

std::string LanguageList() {
  std::string out;
  for (const Language& l : kLanguages)
    out += (out.empty() ? "" : ", ") + std::to_string(l.number) + " " + l.code + " " + l.name;
  return out;
}

bool ReadLanguage(std::string_view text, uint16_t& number, std::string& error) {
  // Read as int, not uint16_t, so that 65548 is refused and cannot wrap round to 12. The whole
  // text must be digits: "12x" is not numeric and matches no name either.
  int n = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  const bool numeric = ec == std::errc() && end == text.data() + text.size();
  const std::string lower = Lower(text);
  for (const Language& l : kLanguages) {
    if ((numeric && n == l.number) || lower == l.code || lower == Lower(l.name)) {
      number = l.number;
      return true;
    }
  }
  error = "--language " + std::string(text) + ": the message catalogue has no such language; it has " +
          LanguageList();
  return false;
}

}  // namespace wb
