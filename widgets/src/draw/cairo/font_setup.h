// The fonts the Cairo backend draws with, set up once per process before
// Pango first lays out text.
#pragma once

#include <string_view>

namespace widgets::draw {

// Makes fontconfig's current configuration a small one holding only the
// font families the controls' texts are drawn in (Noto Sans and its Arabic,
// Hebrew, Devanagari and CJK siblings, DejaVu Sans as fallback), found in
// the system's font caches and matched with those of the system's own rules
// that concern them (IsKeptRule), so that neither the whole system
// configuration nor every installed font is loaded and sorted. Leaves
// fontconfig as it is when those fonts are not installed (the system
// configuration then serves as before). Idempotent.
// [any thread]
void EnsureFontSetup();

// Whether a file of the system's rule folder (/etc/fonts/conf.d) is part of
// that configuration: the rendering choices and the rules about the kept
// families and the generic ones.
// [any thread]
bool IsKeptRule(std::string_view file);

}  // namespace widgets::draw
