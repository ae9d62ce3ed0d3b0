// TMesure: the two messages of every display step of a run, sent by the
// worker and handled here while it waits.
#include <cmath>
#include <limits>

#include "host/messages.h"
#include "host/formats.h"
#include "panel/mesure.h"
#include "panel/mesure_texts.h"
#include "panel/trace_background.h"
#include "panel/trace_plotter.h"
#include "panel/trace_point.h"

namespace panel {

using namespace widgets;

namespace {

constexpr int64_t kParmsTimePerDivision = 1;  // host parameter: seconds per division at "Off"

// The trace image's canvas as the plotter draws on it.
class ImageTraceCanvas final : public TraceCanvas {
 public:
  explicit ImageTraceCanvas(TImage& image) : image_(image) {}
  void ReloadBackground() override { image_.Picture() = TraceBackground(); }
  bool RestoreBackground(int x, int yFirst, int yLast) override {
    panel::RestoreBackground(image_.Picture(), TraceBackground(), x, yFirst, yLast);
    return true;
  }
  void SelectTracePen() override {
    image_.Canvas()->Pen().Color = clWhite;
    image_.Canvas()->Pen().Width = 1;
  }
  void MoveTo(int x, int y) override { image_.Canvas()->MoveTo(x, y); }
  void LineTo(int x, int y) override { image_.Canvas()->LineTo(x, y); }
  // The image draws what the plotter owes before its picture is next taken,
  // read or painted; the plotter lives as long as the window's image.
  bool DrawLater(TracePlotter& plotter) override {
    image_.SetPendingDrawing([&image = image_, &plotter] {
      ImageTraceCanvas canvas(image);
      plotter.DrawOwed(canvas);
    });
    return true;
  }

 private:
  TImage& image_;
};

}  // namespace

// [ui thread] 1025: brings the display's time base up to date.
void TMesure::WMAffLedMe(TMessage& /*Message*/) {
  Guard([this] {
    TVarDll& state = *PDDllF;
    if (state.BoolT) {
      state.XDt = host::AtVar(state.Parms, kParmsTimePerDivision);
      TosciLED1->SetStatus(false);
    } else {
      TosciLED1->SetStatus(true);
    }
    // NaN compares unequal to everything, itself included.
    if (!(state.Dt == state.XDt)) {
      ReloadBackground();
      state.Dt = state.XDt;
    }
  });
}

// [ui thread] 1024: shows the measured current and the simulated time and
// draws the next point of the trace.
void TMesure::WMAffMesTd(TMessage& Message) {
  Guard([this, &Message] {
    if (Message.WParam > std::numeric_limits<uint32_t>::max()) {
      throw host::RangeError("measured current: wParam beyond 32 bits");
    }
    TVarDll& state = *PDDllF;
    state.ri = static_cast<uint32_t>(Message.WParam);
    readingText_.clear();
    host::AppendMun(readingText_, state.r1);
    readingText_ += kAmpere;
    Edit1->SetCaption(readingText_);
    if (log1->Checked() && state.r1 != 0.0f) state.r1 = LogCompressed(state.r1, state.Dy1);
    const int32_t row = TraceRow(state.r1, state.Dy1, state.Ipos1);
    timeText_.clear();
    host::AppendMmSs(timeText_, state.Dxt2);
    Tps->SetCaption(timeText_);
    const int32_t column = TraceColumn(state.Dxt2, state.Dt);
    ImageTraceCanvas canvas(*Image1);
    if (!tracePlotter_.Plot(std::span<int32_t, kMesVIColumns>(state.MesVI), column, row, canvas)) {
      throw host::RangeError("trace column out of range");
    }
  });
  // Lets the window repaint and its buttons answer while the run goes on.
  (Owner() != nullptr ? Owner() : Application)->ProcessMessages();
}

}  // namespace panel
