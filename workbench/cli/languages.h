// The 13 languages of the instrument library's message catalogue, by their
// number (the primary language identifier the host passes) and their code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wb {

struct Language {
  uint16_t number;
  const char* code;  // two-letter code, "fr"
  const char* name;  // in English, "French"
};

inline constexpr uint16_t kEnglish = 9;

// "12", "fr", "French" (any case); false with `error` listing the languages.
bool ReadLanguage(std::string_view text, uint16_t& number, std::string& error);

// The language of a catalogue number; nullptr when the catalogue has none.
const Language* LanguageOf(uint16_t number);

// "9 en English, 12 fr French, ..." for messages and help.
std::string LanguageList();

}  // namespace wb
