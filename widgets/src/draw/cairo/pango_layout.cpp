// Pango layouts of the controls' texts.
#include "draw/cairo/pango_layout.h"

#include "draw/cairo/font_setup.h"
#include "draw/cairo/text_warmup.h"

#include "leak_suppressions.h"
#include "widgets/text.h"

namespace widgets::draw {

namespace {

// The family Pango asks fontconfig for. The forms' window font stands for
// the system's sans-serif face; fontconfig supplies a face per script
// (Arabic, Hebrew, Devanagari, CJK) when the first has no glyph.
std::string FamilyFor(const std::string& name) {
  if (name.empty() || name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "Tahoma" ||
      name == "Arial") {
    return "Noto Sans,DejaVu Sans,sans-serif";
  }
  return name + ",sans-serif";
}

}  // namespace

PangoLayout* MakeLayout(cairo_t* cr, const std::u16string& text, const TFont& font) {
  AdoptPreparedFonts();
  EnsureFontSetup();
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* ctx = pango_layout_get_context(layout);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(ctx, opts);
  cairo_font_options_destroy(opts);
  pango_cairo_context_set_resolution(ctx, 96.0);
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_new();
  const std::string family = FamilyFor(font.Name);
  pango_font_description_set_family(desc, family.c_str());
  pango_font_description_set_absolute_size(desc, font.PixelHeight() * PANGO_SCALE);
  pango_font_description_set_weight(desc, (font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, (font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  if (font.Style & (fsUnderline | fsStrikeOut)) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.Style & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Style & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_auto_dir(layout, TRUE);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  const std::string utf8 = ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace widgets::draw

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, and cairo's and Pango's font caches built on it, keep blocks
// that the leak checker cannot trace back to a root once fallback fonts have
// been resolved; they live as long as the process and are not ours to free.
// Programs linking this library with AddressSanitizer get this suppression
// by default. The definition is weak: widgets_leak_suppressions (for
// programs that load a module using this library) defines the same.
extern "C" __attribute__((visibility("default"), used, weak)) const char* __lsan_default_suppressions() {
  return WIDGETS_LEAK_SUPPRESSIONS;
}
#endif
