// Modules on Windows: LoadLibraryExW, GetProcAddress and GetModuleHandleExW.
// A handle is the module's HMODULE, its load base address.
//
// No loader function is called while one of this file's locks is held: a
// module's static constructors run under the loader lock and may call in
// here, so holding our lock while waiting for the loader could deadlock.
#include "plat/module.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/proc_cache.h"
#include "win32_api.h"

namespace plat {
namespace {

// Exported-name cache of one module.
struct ModuleRecord {
  std::shared_mutex mutex;  // guards procs
  common::ProcCache procs;
};

struct ModuleRegistry {
  std::shared_mutex mutex;  // guards the map; records are never removed
  std::map<ModuleHandle, std::unique_ptr<ModuleRecord>> modules;
};

ModuleRegistry& Registry() {
  static ModuleRegistry* registry = new ModuleRegistry;  // lives for the process
  return *registry;
}

// The calling thread's last load error. A thread_local object with a
// destructor is not safe with this tool chain's emulated TLS (its storage
// may be freed before the destructor runs), so the text lives in a plain
// buffer, cut at the buffer's size.
constexpr size_t kLastErrorSize = 512;
thread_local char lastError[kLastErrorSize];

void SetLastErrorText(const std::string& text) {
  const size_t n = std::min(text.size(), kLastErrorSize - 1);
  std::memcpy(lastError, text.data(), n);
  lastError[n] = '\0';
}

HMODULE AsHmodule(ModuleHandle handle) { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(handle)); }
ModuleHandle AsHandle(HMODULE module) { return static_cast<ModuleHandle>(reinterpret_cast<uintptr_t>(module)); }

// The module whose image contains `address`, without taking a reference.
HMODULE ContainingModule(const void* address) {
  if (address == nullptr) return nullptr;
  HMODULE module = nullptr;
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return nullptr;
  return module;
}

// Whether the value is the base of a module loaded in this process.
bool IsModuleBase(ModuleHandle handle) {
  return handle != 0 && ContainingModule(reinterpret_cast<const void*>(static_cast<uintptr_t>(handle))) ==
                            AsHmodule(handle);
}

ModuleRecord* FindRecord(ModuleHandle handle) {
  ModuleRegistry& reg = Registry();
  std::shared_lock lock(reg.mutex);
  auto it = reg.modules.find(handle);
  return it == reg.modules.end() ? nullptr : it->second.get();
}

// The record of a handle known to be a module base, created on first sight.
ModuleRecord* RecordOf(ModuleHandle handle) {
  if (ModuleRecord* record = FindRecord(handle)) return record;
  ModuleRegistry& reg = Registry();
  std::lock_guard lock(reg.mutex);
  auto& slot = reg.modules[handle];
  if (!slot) slot = std::make_unique<ModuleRecord>();
  return slot.get();
}

// Full file name of a module, with '/' as the folder separator.
std::string FileNameOf(HMODULE module) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
  std::string path = win32::Utf8FromWide(buffer);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool HasFolder(const std::string& path) {
  return path.find_first_of("/\\:") != std::string::npos;
}

bool IsAbsolute(const std::wstring& path) {
  return (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') || (path.size() >= 2 && path[0] == L'\\');
}

// Loads one file; an absolute path lets the module's own dependencies be
// found in its folder.
HMODULE Open(std::wstring path, DWORD& error) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  // No "cannot find" dialog boxes: a failure is reported to the caller.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, IsAbsolute(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  error = module == nullptr ? GetLastError() : 0;
  SetThreadErrorMode(previousMode, nullptr);
  return module;
}

}  // namespace

ModuleHandle LoadModule(const std::string& path) {
  try {
    lastError[0] = '\0';
    if (path.empty()) {
      SetLastErrorText("empty module path");
      return 0;
    }
    const std::wstring wide = win32::WideFromUtf8(path);
    if (wide.empty()) {
      SetLastErrorText("module path is not valid text");
      return 0;
    }
    HMODULE module = nullptr;
    DWORD error = 0;
    std::string firstError;
    if (!HasFolder(path)) {
      // A bare name: beside the main program first, as a host's own folder.
      std::string exe = FileNameOf(nullptr);
      const size_t slash = exe.rfind('/');
      if (slash != std::string::npos) {
        module = Open(win32::WideFromUtf8(exe.substr(0, slash + 1)) + wide, error);
        if (module == nullptr) firstError = win32::ErrorText(error);
      }
    }
    if (module == nullptr) module = Open(wide, error);
    if (module == nullptr) {
      std::string text = win32::ErrorText(error);
      if (!firstError.empty() && firstError != text) text = firstError + "; " + text;
      SetLastErrorText(text);
      return 0;
    }
    const ModuleHandle handle = AsHandle(module);
    RecordOf(handle);
    return handle;
  } catch (...) {
    SetLastErrorText("out of memory");
    return 0;
  }
}

std::string LastModuleError() { return lastError; }

void* GetProcAddress(ModuleHandle module, const char* name) {
  if (module == 0 || name == nullptr) return nullptr;
  try {
    ModuleRecord* record = FindRecord(module);
    if (record == nullptr) {
      // Only real module bases are accepted (also those never loaded here).
      if (!IsModuleBase(module)) return nullptr;
      record = RecordOf(module);
    }
    const std::string_view key(name);
    {
      std::shared_lock lock(record->mutex);
      auto it = record->procs.find(key);
      if (it != record->procs.end()) return it->second;
    }
    // The export table of the module itself: dependencies are not searched.
    void* address = reinterpret_cast<void*>(::GetProcAddress(AsHmodule(module), name));
    std::lock_guard lock(record->mutex);
    return record->procs.emplace(std::string(key), address).first->second;
  } catch (...) {
    return nullptr;
  }
}

ModuleHandle ModuleOf(const void* address) {
  try {
    HMODULE module = ContainingModule(address);
    if (module == nullptr) return 0;
    const ModuleHandle handle = AsHandle(module);
    RecordOf(handle);
    return handle;
  } catch (...) {
    return 0;
  }
}

std::string ModuleFileName(ModuleHandle module) {
  try {
    if (!IsModuleBase(module)) return {};
    return FileNameOf(AsHmodule(module));
  } catch (...) {
    return {};
  }
}

ModuleHandle MainProgram() {
  static const ModuleHandle main = AsHandle(GetModuleHandleW(nullptr));
  return main;
}

}  // namespace plat
