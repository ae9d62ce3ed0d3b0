// GDI fonts: creation, the process-wide cache and the fallback choice.
#include "draw/gdi/gdi_fonts.h"

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace widgets::draw::gdi {

namespace {

// The forms' window font stands for the system's dialog face, and the
// generic "monospace" (as fontconfig knows it) for the system's fixed-pitch
// face.
std::u16string FaceFor(const std::string& name) {
  if (name.empty() || name == "MS Sans Serif" || name == "MS Shell Dlg") return u"Tahoma";
  if (name == "monospace") return u"Courier New";
  std::u16string face;
  for (char c : name) face += static_cast<char16_t>(static_cast<unsigned char>(c));
  return face;
}

// Faces tried after the requested one, in order: the system's interface
// faces with wide coverage, the faces per script, then common fallbacks of
// systems with other font sets.
const char16_t* const kFallbackFaces[] = {
    u"Tahoma",          u"Segoe UI",           u"Arial",          u"Microsoft Sans Serif",
    u"Nirmala UI",      u"Mangal",             u"Yu Gothic UI",   u"Meiryo UI",
    u"MS UI Gothic",    u"Microsoft YaHei UI", u"SimSun",         u"Arial Unicode MS",
    u"Noto Sans",       u"Noto Sans Arabic",   u"Noto Sans Hebrew", u"Noto Sans Devanagari",
    u"Noto Sans CJK JP", u"Noto Sans CJK SC",  u"Noto Sans JP",   u"DejaVu Sans",
    u"Droid Sans Fallback",
};

using FontKey = std::tuple<std::u16string, int, uint8_t>;

HFONT CachedFont(const std::u16string& face, int pixelHeight, uint8_t style) {
  static std::mutex mutex;
  static std::map<FontKey, HFONT> fonts;
  std::lock_guard lock(mutex);
  FontKey key{face, pixelHeight, style};
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // A negative height asks for the em size in pixels, as the Cairo backend
  // does; greyscale antialiasing, as there.
  HFONT f = CreateFontW(-pixelHeight, 0, 0, 0, (style & fsBold) ? FW_BOLD : FW_NORMAL, (style & fsItalic) ? TRUE : FALSE,
                        (style & fsUnderline) ? TRUE : FALSE, (style & fsStrikeOut) ? TRUE : FALSE, DEFAULT_CHARSET,
                        OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        Wide(face));
  fonts.emplace(std::move(key), f);
  return f;
}

// Characters of `text` (control characters and surrogates aside) that the
// font selected into `dc` has no glyph for.
int MissingIn(HDC dc, const std::u16string& text) {
  if (text.empty()) return 0;
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc, Wide(text), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
      GDI_ERROR) {
    return static_cast<int>(text.size());
  }
  int missing = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch < 0x20 || (ch >= 0xD800 && ch < 0xE000)) continue;
    if (glyphs[i] == 0xFFFF) ++missing;
  }
  return missing;
}

}  // namespace

FontChoice ChooseFont(HDC dc, const std::u16string& text, const TFont& font) {
  const int px = font.PixelHeight();
  FontChoice best{CachedFont(FaceFor(font.Name), px, font.Style), 0};
  SelectObject(dc, best.font);
  best.missing = MissingIn(dc, text);
  for (const char16_t* face : kFallbackFaces) {
    if (best.missing == 0) break;
    HFONT f = CachedFont(face, px, font.Style);
    if (f == nullptr) continue;
    SelectObject(dc, f);
    const int missing = MissingIn(dc, text);
    if (missing < best.missing) best = {f, missing};
  }
  SelectObject(dc, best.font);
  return best;
}

bool StartsRightToLeft(const std::u16string& text) {
  for (char16_t ch : text) {
    if ((ch >= 0x0590 && ch <= 0x08FF) || (ch >= 0xFB1D && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF)) return true;
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= 0x00C0 && ch < 0x0590) ||
        (ch >= 0x0900 && ch < 0xFB1D)) {
      return false;
    }
  }
  return false;
}

}  // namespace widgets::draw::gdi
