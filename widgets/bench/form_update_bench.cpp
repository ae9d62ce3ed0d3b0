// Cost of one display step through the widget layer: two read-out labels
// get new captions and the 160 x 160 trace scrolls by one column (background
// restored, 158 segments redrawn), as the instrument window does for every
// measurement. With /paint, the window is also painted after every step (a
// window repainting at most once per step pays at most that).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "widgets/widgets.h"

namespace {

using namespace widgets;

const char* kStepForm = R"(form Step
  ClientSize = 376 252
  Color = #808080
  Font = "MS Sans Serif" 8 #FFFFFF
end
object Current TLabel
  Parent = Step
  Bounds = 200 20 10 13
  Caption = "0 A"
end
object Time TLabel
  Parent = Step
  Bounds = 200 40 10 13
  Caption = "00:00:00:000000"
end
object Trace TImage
  Parent = Step
  Bounds = 1 9 160 160
end
)";

std::u16string Digits(long n, int width) {
  std::u16string s(static_cast<size_t>(width), u'0');
  for (int i = width - 1; i >= 0 && n > 0; --i, n /= 10) s[static_cast<size_t>(i)] = static_cast<char16_t>(u'0' + n % 10);
  return s;
}

void Step(benchmark::State& state, bool paint) {
  auto* form = new TForm(Application);
  form->LoadFromText(kStepForm, {});
  auto& current = form->Get<TLabel>("Current");
  auto& time = form->Get<TLabel>("Time");
  auto& trace = form->Get<TImage>("Trace");
  const TBitmap background(160, 160, clBlack);
  std::vector<int> rows(160);
  long k = 0;
  for (auto _ : state) {
    ++k;
    current.SetCaption(u"-" + Digits(k % 1000, 3) + u"." + Digits(k % 997, 3) + u"mA");
    time.SetCaption(u"00:00:" + Digits(k / 1000 % 60, 2) + u":" + Digits(k % 1000000, 6));
    for (int c = 0; c < 159; ++c) rows[static_cast<size_t>(c)] = rows[static_cast<size_t>(c) + 1];
    rows[159] = 80 + static_cast<int>(60 * std::sin(static_cast<double>(k) / 9.0));
    trace.Picture() = background;
    TCanvas* cv = trace.Canvas();
    cv->Pen().Color = clWhite;
    cv->MoveTo(0, rows[0]);
    for (int c = 1; c < 159; ++c) cv->LineTo(c, rows[static_cast<size_t>(c)]);
    if (paint) benchmark::DoNotOptimize(form->RenderClient(false).Pixels().data());
  }
  form->Free();
}

void BM_CaptionAndTraceStep(benchmark::State& state) { Step(state, false); }
BENCHMARK(BM_CaptionAndTraceStep);

void BM_CaptionAndTraceStepPainted(benchmark::State& state) { Step(state, true); }
BENCHMARK(BM_CaptionAndTraceStepPainted);

}  // namespace
