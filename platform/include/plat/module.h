// Modules: loading, exported-function lookup, and the calling module's handle.
//
// A module handle names one loaded file. The same module always yields the
// same handle value, whether it comes from LoadModule, ModuleOf or
// PLAT_THIS_MODULE(). Modules are never unloaded by this layer.
// Every function here may be called from any thread.
#pragma once

#include <string>

#include "plat/types.h"

namespace plat {

// [any thread] Loads the module file at `path` (or finds it when it is already
// loaded) and runs its static constructors on first load. A name without a
// directory is looked for beside the main program first, then on the system
// search path. Returns 0 on failure (see LastModuleError()).
PLAT_API ModuleHandle LoadModule(const std::string& path);

// [any thread] Text describing why the calling thread's last LoadModule
// failed, or "" when it succeeded.
PLAT_API std::string LastModuleError();

// [any thread] Address of the function or object exported under `name` by the
// module itself (not by the modules it depends on), or nullptr when the module
// exports no such name or the handle is invalid. Results are cached per
// module and name, so calling it at every use is cheap.
PLAT_API void* GetProcAddress(ModuleHandle module, const char* name);

// [any thread] Handle of the module whose image contains `address` (code or
// static data), or 0 when no module contains it (heap, stack, nullptr).
PLAT_API ModuleHandle ModuleOf(const void* address);

// [any thread] Full path of the module's file; "" for an invalid handle.
PLAT_API std::string ModuleFileName(ModuleHandle module);

// [any thread] Handle of the process's main program.
PLAT_API ModuleHandle MainProgram();

namespace this_module_detail {
namespace {
// One anchor per module: the unnamed namespace gives every translation unit,
// and therefore every module, its own copy, so its address lies inside the
// module whose code calls ThisModule().
inline const char anchor = 0;
inline ModuleHandle ThisModule() {
  static const ModuleHandle handle = ::plat::ModuleOf(&anchor);
  return handle;
}
}  // namespace
}  // namespace this_module_detail

}  // namespace plat

// [any thread] Handle of the module whose code evaluates this expression.
#define PLAT_THIS_MODULE() (::plat::this_module_detail::ThisModule())
