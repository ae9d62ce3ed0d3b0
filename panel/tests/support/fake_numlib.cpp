// A stand-in numerical library for the window tests: FloatToStrElc writes
// the shortest decimal text of the value.
#include <charconv>
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void FloatToStrElc(double value, char16_t* text,
                                                                     int32_t textUnits) {
  if (text == nullptr || textUnits <= 0) return;
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  int32_t n = 0;
  for (const char* p = digits; p < result.ptr && n < textUnits - 1; ++p) text[n++] = static_cast<char16_t>(*p);
  text[n] = u'\0';
}
