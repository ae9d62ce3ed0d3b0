/*
 * Frees the three host arrays together with the tables, and copies text into and out of fixed
 * UTF-16 fields.
 */
#include "workbench/placing/host_tables.h"

namespace wb {

HostTables::~HostTables() {
  host::FreeHostArray(components);
  host::FreeHostArray(libraries);
  host::FreeHostArray(params);
}

void WriteField(char16_t* field, size_t units, std::u16string_view text) {
  for (size_t i = 0; i < units; ++i) field[i] = i < text.size() ? text[i] : u'\0';
}

std::u16string ReadField(const char16_t* field, size_t units) {
  // A full field has no closing zero, so `units` must bound the scan.
  size_t n = 0;
  while (n < units && field[n] != 0) ++n;
  return std::u16string(field, n);
}

}  // namespace wb
