// Basic types of the platform layer: handles and the export macro.
//
// The platform layer stands in for the operating system. Every module of a
// process (host program, component libraries, numerical library, tests)
// links the one shared `plat` library, so that handles obtained in one module
// are valid in every other. No OS header appears in this interface; a backend
// (platform/posix today) implements it.
#pragma once

#include <cstdint>

#if defined(PLAT_STATIC)
// Built into the module that uses it (a library that carries its own copy).
#  define PLAT_API
#elif defined(_WIN32)
#  if defined(PLAT_BUILDING)
#    define PLAT_API __declspec(dllexport)
#  else
#    define PLAT_API __declspec(dllimport)
#  endif
#else
#  define PLAT_API __attribute__((visibility("default")))
#endif

namespace plat {

// A loaded module (program or shared library). 0 means "no module".
using ModuleHandle = uint64_t;
// A window (a message target owned by one thread). 0 means "no window".
using Hwnd = uint64_t;
// A mutex object addressed by handle, shared by every module. 0 means "none".
using MutexHandle = uint64_t;

}  // namespace plat
