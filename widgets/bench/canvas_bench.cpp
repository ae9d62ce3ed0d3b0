// Cost per measurement of the trace display: one scrolling step of a
// 160 x 160 trace (restore the background, redraw 159 segments), and the
// text measuring behind a read-out label's new caption.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "widgets/image.h"
#include "widgets/text_metrics.h"

namespace {

void BM_TraceScrollRedraw(benchmark::State& state) {
  widgets::TImage img;
  const widgets::TBitmap background(160, 160, widgets::clBlack);
  std::vector<int> rows(160);
  for (int c = 0; c < 160; ++c) rows[c] = 80 + static_cast<int>(60 * std::sin(c / 9.0));
  for (auto _ : state) {
    img.Picture() = background;
    widgets::TCanvas* cv = img.Canvas();
    cv->Pen().Color = widgets::clWhite;
    cv->MoveTo(0, rows[0]);
    for (int c = 1; c < 159; ++c) cv->LineTo(c, rows[c]);
    benchmark::DoNotOptimize(img.Picture().Pixels().data());
  }
}
BENCHMARK(BM_TraceScrollRedraw);

void BM_LabelCaption(benchmark::State& state) {
  // A read-out label changes its text at every measurement.
  for (auto _ : state) {
    benchmark::DoNotOptimize(widgets::MeasureText(u"-002.500mA", widgets::TFont{}));
  }
}
BENCHMARK(BM_LabelCaption);

}  // namespace
