// A lean fontconfig configuration for the controls' texts.
#include "draw/cairo/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace widgets::draw {

namespace {

// The system's font caches; the rules come from its rule folder, see
// IsKeptRule.
constexpr const char* kCaches =
    "<cachedir>/var/cache/fontconfig</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir>";
constexpr const char kRuleFolder[] = "/etc/fonts/conf.d";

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
  // The controls draw at normal width in regular or bold weight: condensed
  // and light faces are never picked, yet every fallback sort would score
  // them. Faces with a range of weights or widths report none and stay.
  int width = FC_WIDTH_NORMAL;
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WIDTH, 0, &width);
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  if (width != FC_WIDTH_NORMAL || weight < FC_WEIGHT_BOOK) return false;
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

// The configuration text: the caches and the kept rule files of the
// system's rule folder, in the folder's order.
std::string LeanRules() {
  std::vector<std::string> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(kRuleFolder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsKeptRule(name)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  std::string text = std::string("<fontconfig>") + kCaches;
  for (const std::string& name : files) {
    text += "<include ignore_missing=\"yes\">" + std::string(kRuleFolder) + "/" + name + "</include>";
  }
  return text + "</fontconfig>";
}

// The lean configuration, or null when the fonts are not where expected.
FcConfig* MakeLeanConfig() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  const std::string rules = LeanRules();
  bool ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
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

bool IsKeptRule(std::string_view file) {
  // Rendering (hinting, antialiasing, subpixel order, LCD filter: the 10-
  // and 11- files are where the system makes those choices; bitmap scaling
  // is of no kept face), DejaVu Sans and Sans Mono unhinted at small sizes,
  // the generic families' preferred Latin faces, the CJK faces per language,
  // synthetic bold and oblique. Aliases and preferences for faces that are
  // left out would cost their parsing and a test in every substitution.
  static constexpr std::string_view kKept[] = {
      "10-", "11-", "20-unhint-small-dejavu-sans", "60-latin", "70-fonts-noto-cjk", "90-synthetic",
  };
  if (!file.ends_with(".conf") || file.starts_with("10-scale-bitmap-fonts")) return false;
  for (const std::string_view prefix : kKept) {
    if (file.starts_with(prefix)) return true;
  }
  return false;
}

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
