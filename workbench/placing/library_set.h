// Loading the libraries the host lists in its library table: the component
// libraries, the instrument library and the numerical library, all from the
// program's own folder.
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"
#include "workbench/placing/host_tables.h"
#include "workbench/placing/placement_plan.h"

namespace wb {

inline constexpr const char* kNumericalLibrary = "halvoric.dll";

struct LoadedLibrary {
  std::string file;             // as listed in the table
  uint32_t code = 0;            // component code (0 for the numerical library)
  plat::ModuleHandle handle = 0;
};

struct LibrarySet {
  std::vector<LoadedLibrary> loaded;  // in table order
  plat::ModuleHandle Handle(const std::string& file) const;
};

// Loads every library; false with `error` naming the file that could not
// be loaded.
bool LoadLibraries(LibrarySet& set, std::string& error);

// Fills the host's library table from the loaded set.
void FillLibraryTable(const LibrarySet& set, HostTables& tables);

// Calls PElectro of every library with the host's windows and language.
void StartLibraries(const LibrarySet& set, HostTables& tables, plat::Hwnd app, plat::Hwnd main,
                    uint16_t language);

}  // namespace wb
