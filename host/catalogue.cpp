// Message lookup in the module's own string table.
#include "host/catalogue.h"

#include <atomic>
#include <limits>

#include "plat/module.h"
#include "plat/resource.h"

namespace host {
namespace {

// Relaxed order is enough because the number stands alone and no other data is published through
// it.
std::atomic<uint16_t> gCurrentLanguage{0};

constexpr uint16_t kLanguages[] = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};

}  // namespace

uint16_t CurrentLanguage() { return gCurrentLanguage.load(std::memory_order_relaxed); }

void SetCurrentLanguage(uint16_t language) {
  gCurrentLanguage.store(language, std::memory_order_relaxed);
}

bool IsCatalogueLanguage(uint16_t language) {
  for (uint16_t l : kLanguages)
    if (l == language) return true;
  return false;
}

// Language 9, message 12 gives 9012. Message numbers must stay below 1000, since 9 with 1000 gives
// 10000, which is also language 10, message 0.
std::optional<int32_t> CatalogueId(uint16_t language, uint16_t message) {
  int32_t product = 0;
  int32_t id = 0;
  if (__builtin_mul_overflow(static_cast<int32_t>(language), int32_t{1000}, &product)) return std::nullopt;
  if (__builtin_add_overflow(product, static_cast<int32_t>(message), &id)) return std::nullopt;
  return id;
}

std::u16string Lookup(uint16_t message) {
  // Read once into a local, so the check and the identifier use the same language even if another
  // thread stores a new one meanwhile. The initial 0 is not in the list and so becomes 9.
  uint16_t language = CurrentLanguage();
  if (!IsCatalogueLanguage(language)) {
    language = kEnglish;
    SetCurrentLanguage(language);
  }
  const std::optional<int32_t> id = CatalogueId(language, message);
  if (!id) return {};
  std::optional<std::u16string> text = plat::LoadString(PLAT_THIS_MODULE(), *id);
  return text ? std::move(*text) : std::u16string();
}

}  // namespace host
