// Rendering a form's client area (and its title bar) into a bitmap.
#include <memory>

#include "widgets/draw/png_file.h"
#include "widgets/draw/surface.h"
#include "paint_context.h"
#include "widgets/form.h"

namespace widgets {

namespace {
constexpr int kCaptionHeight = 20;
constexpr TColor kCaptionLeft = 0x000080;
constexpr TColor kCaptionRight = 0x1084D0;

void PaintTree(const TControl& c, PaintContext& pc) {
  if (!c.Visible()) return;
  pc.Enter(c.ClientOriginX(), c.ClientOriginY(), c.Width(), c.Height());
  c.Paint(pc);
  if (auto* w = dynamic_cast<const TWinControl*>(&c)) {
    for (const TControl* child : w->Controls()) PaintTree(*child, pc);
  }
  pc.Leave();
}

// The active title bar: a blue gradient, the caption in bold white, and the
// close box of the system menu at the right.
void PaintCaptionBar(const TForm& form, PaintContext& pc) {
  const int w = form.ClientWidth();
  pc.Enter(0, -kCaptionHeight, w, kCaptionHeight);
  pc.FillHorizontalGradient(0, 0, w, kCaptionHeight, kCaptionLeft, kCaptionRight);
  TFont f = form.Font();
  f.Style = fsBold;
  f.Color = clWhite;
  const int boxW = form.HasSystemMenu() ? 18 : 0;
  pc.PushClip(0, 0, w - boxW - 4, kCaptionHeight);
  pc.Text(4, 0, form.Caption(), f, clWhite, -1, kCaptionHeight);
  pc.PopClip();
  if (form.HasSystemMenu()) {
    const int bx = w - boxW - 2, by = 3;
    pc.FillRect(bx, by, boxW - 2, kCaptionHeight - 6, clSilver);
    pc.Bevel(bx, by, boxW - 2, kCaptionHeight - 6, true, 1);
    const double cx = bx + (boxW - 2) / 2.0, cy = by + (kCaptionHeight - 6) / 2.0;
    pc.Line(cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5, clBlack, 1.6);
    pc.Line(cx - 3.5, cy + 3.5, cx + 3.5, cy - 3.5, clBlack, 1.6);
  }
  pc.Leave();
}
}  // namespace

int TForm::CaptionHeight() { return kCaptionHeight; }

void TForm::Paint(PaintContext& pc) const { pc.FillRect(0, 0, Width(), Height(), Color()); }

TBitmap TForm::RenderClient(bool withCaption) const {
  const int w = ClientWidth();
  const int top = withCaption ? kCaptionHeight : 0;
  const int h = ClientHeight() + top;
  if (w <= 0 || h <= 0) return TBitmap();
  std::unique_ptr<draw::Surface> surface = draw::CreateSurface(w, h);
  {
    PaintContext pc(*surface, top);
    // The form itself: its background, then its controls in order.
    pc.Enter(0, 0, w, ClientHeight());
    Paint(pc);
    for (const TControl* child : Controls()) PaintTree(*child, pc);
    pc.Leave();
    if (withCaption) PaintCaptionBar(*this, pc);
  }
  TBitmap out;
  out.Assign(w, h, surface->TakePixels());
  return out;
}

void TForm::SaveClientPng(const std::string& path, bool withCaption) const {
  draw::WritePng(path, RenderClient(withCaption));
}

}  // namespace widgets
