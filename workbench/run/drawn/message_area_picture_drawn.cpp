// The message area drawn through the widget layer's drawing interface, by
// the system's backend (GDI on Windows; Linux draws it with Cairo's own text,
// cairo/message_area_picture_cairo.cpp).
#include "workbench/run/message_area_picture.h"

#include <algorithm>
#include <exception>

#include "widgets/draw/surface.h"

namespace wb {

void DrawMessageArea(const std::vector<std::u16string>& lines, int width, int height, std::vector<uint32_t>& pixels) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFu);
  if (width == 0 || height == 0) return;
  widgets::TFont font;
  font.Name = "monospace";
  font.Size = 9;  // 12 pixels
  try {
    std::unique_ptr<widgets::draw::Surface> surface = widgets::draw::CreateSurface(width, height);
    surface->FillRect(0, 0, width, height, widgets::clWhite);
    const int lineHeight = std::max(1, widgets::draw::MeasureLine(u"Ag", font).height);
    const size_t fit = static_cast<size_t>(std::max(1, (height - 8) / lineHeight));
    const size_t first = lines.size() > fit ? lines.size() - fit : 0;
    int y = 4;
    for (size_t i = first; i < lines.size(); ++i, y += lineHeight) surface->Text(6, y, lines[i], font, 0x1A1A1A);
    pixels = surface->TakePixels();
  } catch (const std::exception&) {
    // No drawing surface: the area stays white (the texts are in the run's
    // output and its messages file).
  }
}

}  // namespace wb
