// Modules on POSIX: dlopen/dladdr, handles are the load base addresses.
#include "plat/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/proc_cache.h"

namespace plat {
namespace {

// What the layer knows about one module.
struct ModuleRecord {
  std::string path;              // file name as the loader reports it (set once)
  std::shared_mutex cacheMutex;  // guards dl and procs
  void* dl = nullptr;            // dlopen handle (kept open: modules are never unloaded)
  common::ProcCache procs;  // exported-name cache
};

struct ModuleRegistry {
  std::shared_mutex mutex;  // guards the map; records are never removed
  std::map<ModuleHandle, std::unique_ptr<ModuleRecord>> modules;
};

ModuleRegistry& Registry() {
  static ModuleRegistry* registry = new ModuleRegistry;  // lives for the process
  return *registry;
}

thread_local std::string lastError;

// This thread's last few answers of GetProcAddress. A module's answer for a
// name never changes (modules stay loaded and their records keep every
// answer given), so a repeated look-up, such as a worker's at every step,
// takes no lock.
struct RecentProc {
  ModuleHandle module = 0;
  char name[32] = {};
  void* address = nullptr;
};
constexpr size_t kRecentProcs = 4;
thread_local RecentProc recentProcs[kRecentProcs];
thread_local size_t recentProcNext = 0;

void RememberProc(ModuleHandle module, std::string_view name, void* address) {
  if (name.size() >= sizeof RecentProc::name) return;
  RecentProc& r = recentProcs[recentProcNext];
  recentProcNext = (recentProcNext + 1) % kRecentProcs;
  r.module = module;
  std::memcpy(r.name, name.data(), name.size());
  r.name[name.size()] = '\0';
  r.address = address;
}

// Serialises loads: the loader's own lock is invisible to race checkers, and
// the link map read after dlopen must be seen as ordered after its writing.
// Re-entrant, since a module's static constructors may load modules too.
std::recursive_mutex& LoadMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

// Base address and file name of the image containing `address`.
bool Locate(const void* address, ModuleHandle& base, std::string& path) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return false;
  base = reinterpret_cast<ModuleHandle>(info.dli_fbase);
  path = info.dli_fname ? info.dli_fname : "";
  return true;
}

std::string MainProgramPath() {
  char buffer[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

// The record of a handle, created on first sight. A dlopen reference passed
// in is kept by the record, or dropped when the record already holds one.
ModuleRecord* RecordOf(ModuleHandle handle, const std::string& path, void* dl) {
  ModuleRecord* record = nullptr;
  {
    ModuleRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.modules.find(handle);
    if (it == reg.modules.end()) {
      auto fresh = std::make_unique<ModuleRecord>();
      fresh->path = path;
      it = reg.modules.emplace(handle, std::move(fresh)).first;
    }
    record = it->second.get();
  }
  if (dl != nullptr) {
    std::unique_lock lock(record->cacheMutex);
    if (record->dl == nullptr) {
      record->dl = dl;
    } else {
      dlclose(dl);  // balance the extra reference of a repeated load
    }
  }
  return record;
}

ModuleRecord* FindRecord(ModuleHandle handle) {
  ModuleRegistry& reg = Registry();
  std::shared_lock lock(reg.mutex);
  auto it = reg.modules.find(handle);
  return it == reg.modules.end() ? nullptr : it->second.get();
}

// The base address of a dlopen handle, through its dynamic section.
ModuleHandle BaseOfDl(void* dl, std::string& path) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return 0;
  ModuleHandle base = 0;
  const void* probe = map->l_ld != nullptr ? static_cast<const void*>(map->l_ld)
                                           : reinterpret_cast<const void*>(map->l_addr);
  if (!Locate(probe, base, path)) return 0;
  return base;
}

void* OpenAt(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

ModuleHandle LoadModule(const std::string& path) {
  try {
    lastError.clear();
    if (path.empty()) {
      lastError = "empty module path";
      return 0;
    }
    std::lock_guard loadLock(LoadMutex());
    void* dl = nullptr;
    std::string firstError;
    if (path.find('/') == std::string::npos) {
      // A bare name: beside the main program first, as a host's own folder.
      std::string exe = MainProgramPath();
      size_t slash = exe.rfind('/');
      if (slash != std::string::npos) {
        dl = OpenAt(exe.substr(0, slash + 1) + path);
        if (dl == nullptr) {
          const char* e = dlerror();
          firstError = e ? e : "";
        }
      }
    }
    if (dl == nullptr) dl = OpenAt(path);
    if (dl == nullptr) {
      const char* e = dlerror();
      lastError = e ? e : "cannot load module";
      if (!firstError.empty()) lastError = firstError + "; " + lastError;
      return 0;
    }
    std::string located;
    ModuleHandle base = BaseOfDl(dl, located);
    if (base == 0) {
      dlclose(dl);
      lastError = "cannot locate the loaded module";
      return 0;
    }
    RecordOf(base, located, dl);
    return base;
  } catch (...) {
    lastError = "out of memory";
    return 0;
  }
}

std::string LastModuleError() { return lastError; }

void* GetProcAddress(ModuleHandle module, const char* name) {
  if (module == 0 || name == nullptr) return nullptr;
  const size_t length = std::strlen(name);
  if (length < sizeof RecentProc::name) {
    for (const RecentProc& r : recentProcs)
      if (r.module == module && std::memcmp(r.name, name, length + 1) == 0) return r.address;
  }
  try {
    ModuleRecord* record = FindRecord(module);
    if (record == nullptr) {
      // A handle from ModuleOf of a module we have not seen yet: only real
      // module bases are accepted.
      ModuleHandle base = 0;
      std::string path;
      if (!Locate(reinterpret_cast<const void*>(module), base, path) || base != module) return nullptr;
      record = RecordOf(base, path, nullptr);
    }
    const ModuleHandle mainProgram = MainProgram();  // before any record lock
    const std::string_view key(name);
    {
      std::shared_lock lock(record->cacheMutex);
      auto it = record->procs.find(key);
      if (it != record->procs.end()) {
        RememberProc(module, key, it->second);
        return it->second;
      }
    }
    std::unique_lock lock(record->cacheMutex);
    auto it = record->procs.find(key);
    if (it != record->procs.end()) {
      RememberProc(module, key, it->second);
      return it->second;
    }
    if (record->dl == nullptr) {
      // Not opened by us: take a reference without loading anything anew.
      record->dl = module == mainProgram ? dlopen(nullptr, RTLD_NOW)
                                           : dlopen(record->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }
    void* address = nullptr;
    if (record->dl != nullptr) {
      address = dlsym(record->dl, name);
      // dlsym also searches the module's dependencies; keep only the
      // module's own exports.
      ModuleHandle owner = 0;
      std::string ownerPath;
      if (address != nullptr && (!Locate(address, owner, ownerPath) || owner != module)) address = nullptr;
    }
    record->procs.emplace(std::string(key), address);
    RememberProc(module, key, address);
    return address;
  } catch (...) {
    return nullptr;
  }
}

ModuleHandle ModuleOf(const void* address) {
  try {
    ModuleHandle base = 0;
    std::string path;
    if (!Locate(address, base, path)) return 0;
    RecordOf(base, path, nullptr);
    return base;
  } catch (...) {
    return 0;
  }
}

std::string ModuleFileName(ModuleHandle module) {
  try {
    if (module == 0) return {};
    if (module == MainProgram()) return MainProgramPath();
    ModuleRecord* record = FindRecord(module);
    if (record != nullptr) return record->path;
    ModuleHandle base = 0;
    std::string path;
    if (Locate(reinterpret_cast<const void*>(module), base, path) && base == module) return path;
    return {};
  } catch (...) {
    return {};
  }
}

ModuleHandle MainProgram() {
  static const ModuleHandle main = [] {
    // The main program's own dynamic section lies in its image.
    std::lock_guard loadLock(LoadMutex());
    void* self = dlopen(nullptr, RTLD_NOW);
    std::string path;
    ModuleHandle base = self ? BaseOfDl(self, path) : 0;
    return base;
  }();
  return main;
}

}  // namespace plat
