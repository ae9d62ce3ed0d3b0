// The resources of a module file, compiled by the resource compiler: the
// string table (RT_STRING, sixteen strings to a block), bitmaps (RT_BITMAP),
// form descriptions (RT_RCDATA) and raw data (type "DATA"), found with
// FindResourceW under the module's HMODULE.
//
// A bitmap resource holds the picture without the file header of a BMP
// file; the header is put back in front once per bitmap, so that callers see
// the bytes of the source file, and the copy is kept for the process's life.
#include "common/system_resources.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win32_api.h"

namespace plat::common {
namespace {

// Resource types (wide identifiers).
const LPCWSTR kTypeString = MAKEINTRESOURCEW(6);
const LPCWSTR kTypeBitmap = MAKEINTRESOURCEW(2);
const LPCWSTR kTypeRcData = MAKEINTRESOURCEW(10);
const LPCWSTR kTypeData = L"DATA";

HMODULE AsModule(ModuleHandle module) { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module)); }

std::span<const uint8_t> ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC info = FindResourceW(module, name, type);
  if (info == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, info);
  const DWORD size = SizeofResource(module, info);
  if (loaded == nullptr || size == 0) return {};
  const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
  if (data == nullptr) return {};
  return {data, size};
}

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The offset of the pixels from the start of a BMP file whose info header
// and palette are `dib`; 0 when the header is not understood.
uint32_t PixelOffset(std::span<const uint8_t> dib) {
  constexpr uint32_t kFileHeader = 14;
  if (dib.size() < 12) return 0;
  const uint32_t header = U32(dib.data());
  if (header == 12) {  // the old core header: three bytes per palette entry
    const uint16_t bpp = U16(dib.data() + 10);
    const uint32_t colours = bpp <= 8 ? 1u << bpp : 0;
    return kFileHeader + header + 3 * colours;
  }
  if (header < 40 || dib.size() < 40) return 0;
  const uint16_t bpp = U16(dib.data() + 14);
  const uint32_t compression = U32(dib.data() + 16);
  uint32_t colours = U32(dib.data() + 32);
  if (colours == 0 && bpp <= 8) colours = 1u << bpp;
  const uint32_t masks = (compression == 3 && header == 40) ? 12 : 0;  // bit fields after the header
  return kFileHeader + header + masks + 4 * colours;
}

struct BitmapFiles {
  std::mutex mutex;
  std::map<std::pair<ModuleHandle, std::string>, std::unique_ptr<std::vector<uint8_t>>> files;
};

BitmapFiles& Files() {
  static BitmapFiles* files = new BitmapFiles;  // lives for the process
  return *files;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::span<const uint8_t> BitmapFile(ModuleHandle module, const std::string& name) {
  const std::wstring wide(name.begin(), name.end());  // resource names are ASCII
  std::span<const uint8_t> dib = ResourceBytes(AsModule(module), wide.c_str(), kTypeBitmap);
  if (dib.empty()) return {};
  const uint32_t offset = PixelOffset(dib);
  if (offset == 0) return {};
  BitmapFiles& f = Files();
  std::lock_guard lock(f.mutex);
  auto& slot = f.files[{module, Upper(name)}];
  if (!slot) {
    auto file = std::make_unique<std::vector<uint8_t>>(14 + dib.size());
    uint8_t* p = file->data();
    const uint32_t total = static_cast<uint32_t>(file->size());
    p[0] = 'B';
    p[1] = 'M';
    std::memcpy(p + 2, &total, 4);
    std::memcpy(p + 10, &offset, 4);
    std::memcpy(p + 14, dib.data(), dib.size());
    slot = std::move(file);
  }
  return {slot->data(), slot->size()};
}

}  // namespace

std::optional<std::u16string> SystemString(ModuleHandle module, int32_t id) {
  try {
    if (module == 0 || id < 0 || id > 0xFFFF) return std::nullopt;
    // Block id / 16 + 1 holds strings 16 * (block - 1) ... + 15, each a
    // length followed by that many code units.
    const auto block = static_cast<uintptr_t>(id / 16 + 1);
    std::span<const uint8_t> bytes =
        ResourceBytes(AsModule(module), reinterpret_cast<LPCWSTR>(block), kTypeString);
    size_t at = 0;
    for (int k = 0; k <= id % 16; ++k) {
      if (bytes.size() < at + 2) return std::nullopt;
      const size_t length = U16(bytes.data() + at);
      at += 2;
      if (bytes.size() < at + 2 * length) return std::nullopt;
      if (k == id % 16) {
        // An absent string and an empty one look the same in the table.
        if (length == 0) return std::nullopt;
        std::u16string text(length, u'\0');
        std::memcpy(text.data(), bytes.data() + at, 2 * length);
        return text;
      }
      at += 2 * length;
    }
    return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

std::span<const uint8_t> SystemResource(ModuleHandle module, ResourceKind kind, const std::string& name) {
  try {
    if (module == 0 || name.empty()) return {};
    if (kind == ResourceKind::Bitmap) return BitmapFile(module, name);
    const std::wstring wide(name.begin(), name.end());
    return ResourceBytes(AsModule(module), wide.c_str(), kind == ResourceKind::Form ? kTypeRcData : kTypeData);
  } catch (...) {
    return {};
  }
}

}  // namespace plat::common
