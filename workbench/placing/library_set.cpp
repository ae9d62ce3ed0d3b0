/*
 * Loads the libraries from the program's folder, lists them in the host's table and calls their
 * start entry. The three steps share LibrarySet::loaded, whose order becomes the table order and
 * the order of the start calls. LoadLibraries must come first, since the other two only walk that
 * list.
 */
#include "workbench/placing/library_set.h"

#include <filesystem>

#include "host/entry_points.h"
#include "plat/module.h"
#include "plat/utf8_path.h"
#include "workbench/cli/utf.h"

namespace wb {
namespace {

std::filesystem::path ProgramFolder() {
  const std::filesystem::path program = plat::PathFromUtf8(plat::ModuleFileName(plat::MainProgram()));
  return program.has_parent_path() ? program.parent_path() : std::filesystem::path(".");
}

}  // namespace

// The file name is compared exactly, case included; 0 means it is not in the set.
plat::ModuleHandle LibrarySet::Handle(const std::string& file) const {
  for (const LoadedLibrary& l : loaded)
    if (l.file == file) return l.handle;
  return 0;
}

// Stops at the first failure; the libraries loaded until then stay in `set`.
bool LoadLibraries(LibrarySet& set, std::string& error) {
  const std::filesystem::path folder = ProgramFolder();
  auto load = [&](const std::string& file, uint32_t code, const std::string& path) {
    const plat::ModuleHandle h = plat::LoadModule(path);
    if (h == 0) {
      error = path + ": cannot be loaded (" + plat::LastModuleError() + ")";
      return false;
    }
    set.loaded.push_back({file, code, h});
    return true;
  };
  for (const LibraryInfo& info : Libraries()) {
    const std::filesystem::path path = folder / info.file;
    if (!load(info.file, info.code, plat::Utf8FromPath(path))) return false;
  }
  // The numerical library is no entry of Libraries(), so it is loaded separately and comes last,
  // with code 0.
  return load(kNumericalLibrary, 0, plat::Utf8FromPath(folder / kNumericalLibrary));
}

void FillLibraryTable(const LibrarySet& set, HostTables& tables) {
  host::ResizeHostArray(tables.libraries, static_cast<int64_t>(set.loaded.size()));
  for (size_t i = 0; i < set.loaded.size(); ++i) {
    TabLibDll& e = tables.libraries.At(static_cast<int64_t>(i));
    const std::u16string name = ToUtf16(set.loaded[i].file);
    // The name field takes 17 units: a shorter name is padded with zeros, a longer one is cut and
    // has no closing zero.
    for (size_t k = 0; k < 17; ++k) e.Name[k] = k < name.size() ? name[k] : u'\0';
    e.Handle = set.loaded[i].handle;
    e.Composant = set.loaded[i].code;
  }
}

void StartLibraries(const LibrarySet& set, HostTables& tables, plat::Hwnd app, plat::Hwnd main,
                    uint16_t language) {
  for (const LoadedLibrary& l : set.loaded) {
    auto start = reinterpret_cast<TPElectro>(plat::GetProcAddress(l.handle, host::entry_names::kPElectro));
    // A library without this entry is skipped. The others get the address of the table variable,
    // not of its elements.
    if (start != nullptr) start(app, main, language, &tables.libraries);
  }
}

}  // namespace wb
