// Text preparation: the costs of the first text (fontconfig's set-up, each
// font's fallback list, opening the faces, the shaper's tables, each line's
// layout and glyphs) paid on threads of the host's while the caller goes on:
// from the time the instrument library is started, through the building of
// the form, while it runs.
#include "draw/cairo/text_warmup.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "draw/cairo/font_setup.h"
#include "draw/cairo/pango_layout.h"
#include "widgets/draw/surface.h"
#include "plat/background.h"

namespace widgets::draw {

namespace {

// Whether this thread has settled which font map it lays out text with.
thread_local bool settled = false;

// One piece of the preparation, run on the preparing thread with the
// prepared font map as that thread's default.
using Job = std::function<void()>;

// [preparing thread] Measures a digit in the font: its fallback list, its
// face and the shaper's tables.
void PrepareFont(const TFont& font) { (void)MeasureLine(u"0", font); }

// [preparing thread] Measures the line as MeasureLine does, hands its size
// to `keep`, and draws it once on a surface of that size, so that its glyphs
// are rendered into Cairo's caches, which every thread shares.
void PrepareLine(const TextLine& line, const KeepExtent& keep) {
  if (line.text.empty()) return;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  PangoLayout* layout = MakeLayout(cr, line.text, line.font);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  if (keep) keep(line, TextSize{w, h});
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_t* drawing = cairo_create(target);
  cairo_set_source_rgb(drawing, 0, 0, 0);
  pango_cairo_show_layout(drawing, layout);
  cairo_destroy(drawing);
  cairo_surface_destroy(target);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

// The one preparation of the process: jobs run in order on a thread of the
// host's, laid out on a Pango font map of their own that goes to the first
// thread to need text. The jobs are small (one font, one line) but for the
// first, fontconfig's set-up, which every thread waits for anyway.
class Preparation {
 public:
  // [any thread] Queues the jobs and starts a preparing thread when none
  // runs; queues nothing once a thread has needed text.
  void Add(std::vector<Job> jobs) {
    {
      std::lock_guard lock(mutex_);
      if (wanted_) return;
      for (Job& job : jobs) jobs_.push_back(std::move(job));
      if (running_) return;  // the running thread takes them
      running_ = true;
    }
    // Unlocked: a host may run the work before it returns.
    if (plat::RunInBackground([this] { Run(); })) return;
    std::lock_guard lock(mutex_);
    jobs_.clear();  // no thread: the first text pays as before
    running_ = false;
    stopped_.notify_all();
  }

  // [any thread] Stops the preparation after the job in hand and makes its
  // map the calling thread's default. The wait is for work the caller would
  // otherwise do itself: fontconfig's set-up, or one font or one line of
  // the form it is about to draw (the preparing thread takes no messages
  // and waits for nothing).
  void Adopt() {
    std::unique_lock lock(mutex_);
    wanted_ = true;
    stopped_.wait(lock, [this] { return !running_; });
    jobs_.clear();
    if (map_ == nullptr) return;
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map_));  // takes its own reference
    g_object_unref(map_);
    map_ = nullptr;
  }

 private:
  // [host's background thread] Runs the queued jobs until none is left or
  // a thread needs text, then leaves the map for the next run or for that
  // thread.
  void Run() {
    settled = true;
    PangoFontMap* map = nullptr;
    {
      std::lock_guard lock(mutex_);
      std::swap(map, map_);
    }
    EnsureFontSetup();
    if (map == nullptr) map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    std::unique_lock lock(mutex_);
    while (!wanted_ && !jobs_.empty()) {
      const Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    lock.unlock();
    pango_cairo_font_map_set_default(nullptr);  // drops this thread's reference
    lock.lock();
    map_ = map;
    running_ = false;
    stopped_.notify_all();
  }

  std::mutex mutex_;  // guards all below
  std::condition_variable stopped_;
  std::deque<Job> jobs_;
  PangoFontMap* map_ = nullptr;  // the prepared map between runs, until a thread takes it
  bool wanted_ = false;          // a thread has needed text: prepare no more
  bool running_ = false;         // a preparing thread holds the map
};

Preparation& ThePreparation() {
  static Preparation* preparation = new Preparation;  // lives for the process
  return *preparation;
}

}  // namespace

void PrepareText(std::vector<TFont> fonts, std::vector<TextLine> lines, KeepExtent keep) {
  std::vector<Job> jobs;
  for (TFont& font : fonts) jobs.push_back([font = std::move(font)] { PrepareFont(font); });
  // The lines share one copy of `keep`.
  auto shared = std::make_shared<const KeepExtent>(std::move(keep));
  for (TextLine& line : lines) {
    jobs.push_back([line = std::move(line), shared] { PrepareLine(line, *shared); });
  }
  ThePreparation().Add(std::move(jobs));
}

void AdoptPreparedFonts() {
  if (settled) return;
  settled = true;
  ThePreparation().Adopt();
}

}  // namespace widgets::draw
