/*
 * Draws the plot's shapes and text on a single surface and hands the result over as a bitmap.
 * Shapes go to the surface with their coordinates nearly unchanged, while text is measured,
 * rounded to whole pixels and shifted by Ascent, which finds the baseline by drawing a sample
 * letter and remembers it per font. Upward text takes a detour over a second surface whose pixels
 * are turned and copied in. TakePicture comes last, since it takes the surface's pixels.
 */
#include "workbench/plot/picture_canvas.h"

#include <cmath>

#include "plat/utf_text.h"

namespace wb {
namespace {

// The forms' window font (the system's sans-serif face) at `font`'s em
// size: points at 96 dots per inch.
widgets::TFont FontOf(const PlotFont& font) {
  widgets::TFont f;
  // Three quarters of the pixels, rounded to the nearest point: 13 pixels give 41 / 4 = 10, and 17
  // give 53 / 4 = 13.
  f.Size = (font.pixels * 3 + 2) / 4;
  f.Style = font.bold ? widgets::fsBold : 0;
  return f;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

PictureCanvas::PictureCanvas(int width, int height) : surface_(widgets::draw::CreateSurface(width, height)) {}

void PictureCanvas::FillRect(double x, double y, double w, double h, PlotColor c) {
  const widgets::draw::PointF corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  surface_->FillPolygon(corners, c);
}

void PictureCanvas::Line(double x0, double y0, double x1, double y1, PlotColor c, double width) {
  surface_->Line(x0, y0, x1, y1, c, width);
}

void PictureCanvas::Polyline(const std::vector<PlotPoint>& points, PlotColor c, double width) {
  for (size_t i = 1; i < points.size(); ++i) {
    const PlotPoint& a = points[i - 1];
    const PlotPoint& b = points[i];
    // A repeated point adds no length, and the joint there has been drawn already.
    if (a.x == b.x && a.y == b.y) continue;
    surface_->Line(a.x, a.y, b.x, b.y, c, width);
    // A round joint where the next line turns away.
    if (i + 1 < points.size()) surface_->FillEllipse(b.x, b.y, width / 2, width / 2, c);
  }
}

void PictureCanvas::FillCircle(double cx, double cy, double r, PlotColor c) { surface_->FillEllipse(cx, cy, r, r, c); }

int PictureCanvas::Ascent(const widgets::TFont& font) {
  // Size and boldness suffice as the key because FontOf sets nothing else.
  const auto key = std::make_pair(font.Size, font.Style != 0);
  const auto it = ascents_.find(key);
  if (it != ascents_.end()) return it->second;
  // The lowest row a capital letter inks, drawn at the top of a line box.
  const widgets::TextSize box = widgets::draw::MeasureLine(u"H", font);
  // An estimate that stands if the probe below finds no ink; a box of 20 rows gives 16.
  int ascent = Round(box.height * 0.78);
  if (box.width > 0 && box.height > 0) {
    std::unique_ptr<widgets::draw::Surface> probe = widgets::draw::CreateSurface(box.width, box.height);
    probe->FillRect(0, 0, box.width, box.height, widgets::clWhite);
    probe->Text(0, 0, u"H", font, widgets::clBlack);
    const std::vector<uint32_t> pixels = probe->TakePixels();
    // Searches from the bottom up and stops at the first inked row. A low colour byte under 0x80
    // counts as ink, so pale smoothed edges are passed over. If row 14 is the lowest, the ascent
    // is 15.
    for (int y = box.height - 1; y >= 0; --y) {
      bool inked = false;
      for (int x = 0; x < box.width && !inked; ++x)
        inked = (pixels[static_cast<size_t>(y) * static_cast<size_t>(box.width) + static_cast<size_t>(x)] & 0xFF) < 0x80;
      if (inked) {
        ascent = y + 1;
        break;
      }
    }
  }
  ascents_.emplace(key, ascent);
  return ascent;
}

void PictureCanvas::Text(double x, double baseline, const std::string& text, const PlotFont& font, PlotColor c,
                         double alignX) {
  const widgets::TFont f = FontOf(font);
  const std::u16string wide = plat::Utf16FromUtf8(text);
  const widgets::TextSize box = widgets::draw::MeasureLine(wide, f);
  // The surface is given the top of the line box, so the ascent is taken off the baseline.
  surface_->Text(Round(x - box.width * alignX), Round(baseline) - Ascent(f), wide, f, c);
}

void PictureCanvas::UpwardText(double x, double y, const std::string& text, const PlotFont& font, PlotColor c) {
  // Drawn level on a white picture of its own, then turned: the line box's
  // top row becomes its left column. The plot's ground is white there.
  const widgets::TFont f = FontOf(font);
  const std::u16string wide = plat::Utf16FromUtf8(text);
  const widgets::TextSize box = widgets::draw::MeasureLine(wide, f);
  if (box.width <= 0 || box.height <= 0) return;
  std::unique_ptr<widgets::draw::Surface> level = widgets::draw::CreateSurface(box.width, box.height);
  level->FillRect(0, 0, box.width, box.height, widgets::clWhite);
  level->Text(0, 0, wide, f, c);
  const std::vector<uint32_t> pixels = level->TakePixels();
  std::vector<uint32_t> turned(pixels.size());
  // The pixel at (row, col) moves to row width - 1 - col and column `row` of a picture that is
  // box.height wide. In a 3 by 2 box, column 2 of the top row goes to index 0 and column 0 to
  // index 4, so the text starts at the bottom.
  for (int row = 0; row < box.height; ++row)
    for (int col = 0; col < box.width; ++col)
      turned[static_cast<size_t>(box.width - 1 - col) * static_cast<size_t>(box.height) + static_cast<size_t>(row)] =
          pixels[static_cast<size_t>(row) * static_cast<size_t>(box.width) + static_cast<size_t>(col)];
  widgets::TBitmap picture;
  picture.Assign(box.height, box.width, std::move(turned));
  // After the turn the baseline lies Ascent columns from the left edge, hence the shift in x; half
  // the text's length centres it on y.
  surface_->Blit(Round(x) - Ascent(f), Round(y - box.width / 2.0), picture, box.height, box.width);
}

void PictureCanvas::Clip(double x, double y, double w, double h) {
  // Rounds outwards so that partly covered pixels stay inside: x 10.4 with w 5.2 gives left 10 and
  // width 16 - 10 = 6.
  const int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
  surface_->SetClip(left, top, static_cast<int>(std::ceil(x + w)) - left, static_cast<int>(std::ceil(y + h)) - top);
}

// Opens the whole surface again instead of an earlier rectangle, so clips do not nest.
void PictureCanvas::Unclip() { surface_->SetClip(0, 0, surface_->Width(), surface_->Height()); }

widgets::TBitmap PictureCanvas::TakePicture() {
  const int w = surface_->Width(), h = surface_->Height();
  widgets::TBitmap picture;
  picture.Assign(w, h, surface_->TakePixels());
  return picture;
}

}  // namespace wb
