// TImage: shows a picture (a TBitmap) at its top left corner, clipped to its
// bounds, pixel for pixel. Its Canvas draws on the picture.
#pragma once

#include <functional>
#include <string>

#include "widgets/canvas.h"
#include "widgets/control.h"

namespace widgets {

class TImage : public TControl {
 public:
  TImage() : canvas_(&picture_) {}
  const char* KindName() const override { return "TImage"; }

  // The writable picture and the canvas that draws on it: the image counts
  // as changed whenever either is taken. Each makes the pending drawing
  // first, as painting and reading the picture do.
  TBitmap& Picture() {
    DrawPending();
    Invalidate();
    return picture_;
  }
  const TBitmap& Picture() const {
    DrawPending();
    return picture_;
  }
  TCanvas* Canvas() {
    DrawPending();
    Invalidate();
    return &canvas_;
  }

  // [ui thread] A drawing the picture owes, made once, before the picture is
  // next taken, read or painted (a picture redrawn at every step of a run
  // is then drawn only when someone looks). Replaces one not yet made; the
  // image counts as changed.
  void SetPendingDrawing(std::function<void()> draw) {
    pending_ = std::move(draw);
    Invalidate();
  }

  // Replaces the picture with the bitmap resource `name` of `module` (see
  // TBitmap::LoadFromResourceName); pen colour and position are kept.
  void LoadPicture(plat::ModuleHandle module, const std::string& name);
  // The resource loaded by the form description (empty: none).
  const std::string& PictureName() const { return pictureName_; }
  void SetPictureName(const std::string& name) { pictureName_ = name; }

  void Paint(PaintContext& pc) const override;

 private:
  // Makes the pending drawing, if any (it may take the picture and canvas).
  void DrawPending() const {
    if (!pending_) return;
    const std::function<void()> draw = std::move(pending_);
    pending_ = nullptr;
    draw();
  }

  TBitmap picture_;
  TCanvas canvas_;
  mutable std::function<void()> pending_;
  std::string pictureName_;
};

}  // namespace widgets
