// TImage: shows a picture (a TBitmap) at its top left corner, clipped to its
// bounds, pixel for pixel. Its Canvas draws on the picture.
#pragma once

#include <string>

#include "widgets/canvas.h"
#include "widgets/control.h"

namespace widgets {

class TImage : public TControl {
 public:
  TImage() : canvas_(&picture_) {}
  const char* KindName() const override { return "TImage"; }

  // The writable picture and the canvas that draws on it: the image counts
  // as changed whenever either is taken.
  TBitmap& Picture() {
    Invalidate();
    return picture_;
  }
  const TBitmap& Picture() const { return picture_; }
  TCanvas* Canvas() {
    Invalidate();
    return &canvas_;
  }

  // Replaces the picture with the bitmap resource `name` of `module` (see
  // TBitmap::LoadFromResourceName); pen colour and position are kept.
  void LoadPicture(plat::ModuleHandle module, const std::string& name);
  // The resource loaded by the form description (empty: none).
  const std::string& PictureName() const { return pictureName_; }
  void SetPictureName(const std::string& name) { pictureName_ = name; }

  void Paint(PaintContext& pc) const override;

 private:
  TBitmap picture_;
  TCanvas canvas_;
  std::string pictureName_;
};

}  // namespace widgets
