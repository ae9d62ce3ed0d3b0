// A lean fontconfig configuration for the controls' texts.
#include "draw/cairo/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace widgets::draw {

namespace {

// The system's rules (hinting, antialiasing, synthetic styles, per-language
// preferences) and its font caches, without its font folders.
constexpr const char* kRules =
    "<fontconfig>"
    "<cachedir>/var/cache/fontconfig</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
    "</fontconfig>";

// Where the distribution installs the families below.
constexpr const char* kFontFolders[] = {
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/truetype/dejavu",
};

// The families Pango falls back through for every language of the
// resources, and the monospace face. Every face of the CJK collections is
// kept: fontconfig picks one per language.
constexpr const char* kFamilies[] = {
    "Noto Sans",        "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari",
    "DejaVu Sans",      "DejaVu Sans Mono",
};
constexpr const char kCjkPrefix[] = "Noto Sans CJK";

bool IsKept(FcPattern* font) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    const char* name = reinterpret_cast<const char*>(family);
    if (std::strncmp(name, kCjkPrefix, sizeof kCjkPrefix - 1) == 0) return true;
    for (const char* kept : kFamilies) {
      if (std::strcmp(name, kept) == 0) return true;
    }
  }
  return false;
}

bool HasFamily(const FcFontSet* fonts, const char* wanted) {
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), wanted) == 0) {
      return true;
    }
  }
  return false;
}

// The lean configuration, or null when the fonts are not where expected.
FcConfig* MakeLeanConfig() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  bool ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcFalse);
  for (const char* folder : kFontFolders) {
    ok = ok && FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder));
  }
  FcFontSet* fonts = ok ? FcConfigGetFonts(config, FcSetApplication) : nullptr;
  if (!fonts) {
    FcConfigDestroy(config);
    return nullptr;
  }
  // Leave out every other font of those folders, so that fallback sorts a
  // couple of dozen faces instead of hundreds.
  int kept = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    if (IsKept(fonts->fonts[i])) {
      fonts->fonts[kept++] = fonts->fonts[i];
    } else {
      FcPatternDestroy(fonts->fonts[i]);
    }
  }
  fonts->nfont = kept;
  if (!HasFamily(fonts, "Noto Sans") || !HasFamily(fonts, "DejaVu Sans")) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

}  // namespace

void EnsureFontSetup() {
  static const bool done = [] {
    if (FcConfig* lean = MakeLeanConfig()) {
      if (!FcConfigSetCurrent(lean)) {
        FcConfigDestroy(lean);
        return false;
      }
      FcConfigDestroy(lean);  // the current configuration holds its own reference
    }
    return true;
  }();
  (void)done;
}

}  // namespace widgets::draw
