// The host's tables, laid out as host arrays: placed components, loaded
// libraries and simulation parameters. The workbench owns them; the
// libraries receive the addresses of the variables that hold them.
#pragma once

#include "host/records.h"

namespace wb {

struct HostTables {
  PTAc components{nullptr};  // placed components
  TabDll libraries{nullptr}; // loaded component libraries
  PTPa params{nullptr};      // simulation parameters

  HostTables() = default;
  ~HostTables();
  HostTables(const HostTables&) = delete;
  HostTables& operator=(const HostTables&) = delete;
};

// Writes `text` into a fixed UTF-16 field of `units` code units, cut to fit,
// zero-filling the rest.
void WriteField(char16_t* field, size_t units, std::u16string_view text);
// The text of a fixed field: up to its first zero or all its units.
std::u16string ReadField(const char16_t* field, size_t units);

}  // namespace wb
