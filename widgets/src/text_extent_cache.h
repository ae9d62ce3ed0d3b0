// A small cache of text extents: the size of a line of text per font and
// text, so that texts shown again (a caption that comes back, the same text
// measured for fitting and again for aligning it) are laid out once.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "widgets/text_metrics.h"
#include "widgets/types.h"

namespace widgets {

class TextExtentCache {
 public:
  // Holds at most `capacity` sizes; when full, the next new one empties it
  // (the texts of one window fit many times over).
  explicit TextExtentCache(size_t capacity) : capacity_(capacity) {}

  // [any thread]
  std::optional<TextSize> Find(const std::u16string& text, const TFont& font) const;
  void Add(const std::u16string& text, const TFont& font, TextSize size);
  size_t Size() const;

 private:
  // The font's colour does not change the size of the text.
  struct Key {
    std::string family;
    int size;
    uint8_t style;
    std::u16string text;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static Key MakeKey(const std::u16string& text, const TFont& font);

  size_t capacity_;
  mutable std::mutex mutex_;
  std::unordered_map<Key, TextSize, KeyHash> sizes_;
};

// [any thread] The process's cache, behind MeasureText.
TextExtentCache& TextExtents();

}  // namespace widgets
