// Font preparation: the costs of a font's first text (fontconfig's set-up,
// the family's fallback list, opening the face, the shaper's tables) paid
// on a thread of the host's while the form is built and runs.
#include "draw/cairo/text_warmup.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "draw/cairo/font_setup.h"
#include "draw/cairo/pango_layout.h"
#include "draw/surface.h"
#include "plat/background.h"

namespace widgets::draw {

namespace {

// Whether this thread has settled which font map it lays out text with.
thread_local bool settled = false;

// The one preparation of the process: the first form's fonts, laid out on a
// Pango font map of its own that goes to the first thread to need text.
class Preparation {
 public:
  // [any thread]
  void Start(std::vector<TFont> fonts) {
    {
      std::lock_guard lock(mutex_);
      if (started_) return;
      started_ = running_ = true;
    }
    // Unlocked: a host may run the work before it returns.
    if (plat::RunInBackground([this, fonts = std::move(fonts)] { Run(fonts); })) return;
    std::lock_guard lock(mutex_);
    running_ = false;
    stopped_.notify_all();
  }

  // [any thread] Waits for the work to stop (after the font in hand) and
  // makes its map the calling thread's default.
  void Adopt() {
    wanted_.store(true, std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return !running_; });
    if (map_ == nullptr) return;
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map_));  // takes its own reference
    g_object_unref(map_);
    map_ = nullptr;
  }

 private:
  // [host's background thread]
  void Run(const std::vector<TFont>& fonts) {
    settled = true;
    EnsureFontSetup();
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    for (const TFont& font : fonts) {
      if (wanted_.load(std::memory_order_relaxed)) break;
      PangoLayout* layout = MakeLayout(cr, u"0", font);
      int w = 0, h = 0;
      pango_layout_get_pixel_size(layout, &w, &h);
      g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    pango_cairo_font_map_set_default(nullptr);  // drops this thread's reference
    std::lock_guard lock(mutex_);
    map_ = map;
    running_ = false;
    stopped_.notify_all();
  }

  std::mutex mutex_;  // guards all but wanted_
  std::condition_variable stopped_;
  std::atomic<bool> wanted_{false};  // a thread needs text: stop after this font
  PangoFontMap* map_ = nullptr;      // the prepared map until a thread takes it
  bool started_ = false;
  bool running_ = false;
};

Preparation& ThePreparation() {
  static Preparation* preparation = new Preparation;  // lives for the process
  return *preparation;
}

}  // namespace

void PrepareFonts(std::vector<TFont> fonts) { ThePreparation().Start(std::move(fonts)); }

void AdoptPreparedFonts() {
  if (settled) return;
  settled = true;
  ThePreparation().Adopt();
}

}  // namespace widgets::draw
