#include "components/common/param_text.h"

#include <algorithm>

namespace lscomp {
namespace {

constexpr size_t kUnits = host::kADonneUnits;

// Entry that holds chunk k of the text (0: entry 0, 1: entry 2, ...).
int EntryOfChunk(size_t k) {
  return k == 0 ? kParamFirstEntry : kParamContinuationFirst + static_cast<int>(k) - 1;
}

constexpr size_t kChunks = kParamTextMaxUnits / kUnits;

}  // namespace

std::u16string ReadEntry(const AComposant& c, int entry) {
  return std::u16string(host::FieldText(host::ADonneEntry(c, entry)));
}

std::u16string ReadParamText(const AComposant& c) {
  std::u16string text;
  for (size_t k = 0; k < kChunks; ++k) {
    const std::u16string_view piece = host::FieldText(host::ADonneEntry(c, EntryOfChunk(k)));
    text.append(piece);
    if (piece.size() < kUnits) break;
  }
  return text;
}

bool WriteParamText(AComposant& c, std::u16string_view text) {
  if (text.size() > kParamTextMaxUnits) return false;
  for (size_t k = 0; k < kChunks; ++k) {
    char16_t(&field)[kUnits] = host::ADonneEntry(c, EntryOfChunk(k));
    const size_t from = std::min(text.size(), k * kUnits);
    const size_t n = std::min(kUnits, text.size() - from);
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.data() + from, n, field);
    // A chunk that is not full ends the text; later entries stay as they are.
    if (n < kUnits) break;
  }
  return true;
}

}  // namespace lscomp
