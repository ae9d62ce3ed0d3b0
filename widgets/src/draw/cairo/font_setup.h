// The fonts the Cairo backend draws with, set up once per process before
// Pango first lays out text.
#pragma once

namespace widgets::draw {

// Makes fontconfig's current configuration a small one holding only the
// font families the controls' texts are drawn in (Noto Sans and its Arabic,
// Hebrew, Devanagari and CJK siblings, DejaVu Sans as fallback), found in
// the system's font caches and matched with the system's own rules, so that
// neither the whole system configuration nor every installed font is loaded
// and sorted. Leaves fontconfig as it is when those fonts are not installed
// (the system configuration then serves as before). Idempotent.
// [any thread]
void EnsureFontSetup();

}  // namespace widgets::draw
