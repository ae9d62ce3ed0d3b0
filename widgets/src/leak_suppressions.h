// Leak-checker suppressions for the font libraries the widget layer uses:
// caches of fontconfig, cairo and Pango that live as long as the process.
#pragma once

#define WIDGETS_LEAK_SUPPRESSIONS \
  "leak:libfontconfig.so\n"       \
  "leak:libpangoft2-1.0.so\n"     \
  "leak:libcairo.so\n"
