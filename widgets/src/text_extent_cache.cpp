// The text-extent cache behind MeasureText.
#include "text_extent_cache.h"

#include <functional>

namespace widgets {

TextExtentCache::Key TextExtentCache::MakeKey(const std::u16string& text, const TFont& font) {
  return Key{font.Name, font.Size, font.Style, text};
}

size_t TextExtentCache::KeyHash::operator()(const Key& k) const {
  // Hashes the same four fields that Key's defaulted comparison uses; a field hashed but not
  // compared would let equal keys land in different buckets.
  size_t h = std::hash<std::u16string>{}(k.text);
  h ^= std::hash<std::string>{}(k.family) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= static_cast<size_t>(k.size) * 131u + k.style;
  return h;
}

std::optional<TextSize> TextExtentCache::Find(const std::u16string& text, const TFont& font) const {
  // The key copies its strings before the lock is taken, which keeps the locked section short.
  const Key key = MakeKey(text, font);
  std::lock_guard lock(mutex_);
  auto it = sizes_.find(key);
  if (it == sizes_.end()) return std::nullopt;
  // The size is copied out under the lock, so a clear by another thread cannot touch the result.
  return it->second;
}

void TextExtentCache::Add(const std::u16string& text, const TFont& font, TextSize size) {
  Key key = MakeKey(text, font);
  std::lock_guard lock(mutex_);
  // With a capacity of 512, the 513th distinct text empties the map and is then its only entry.
  if (sizes_.size() >= capacity_) sizes_.clear();
  sizes_.insert_or_assign(std::move(key), size);
}

size_t TextExtentCache::Size() const {
  std::lock_guard lock(mutex_);
  return sizes_.size();
}

TextExtentCache& TextExtents() {
  static TextExtentCache cache(512);
  return cache;
}

}  // namespace widgets
