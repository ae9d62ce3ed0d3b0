// TImage: shows its picture pixel for pixel.
#include "widgets/image.h"

#include "paint_context.h"

namespace widgets {

void TImage::LoadPicture(plat::ModuleHandle module, const std::string& name) {
  DrawPending();
  picture_.LoadFromResourceName(module, name);
  Invalidate();
}

void TImage::Paint(PaintContext& pc) const {
  DrawPending();
  pc.Blit(0, 0, picture_, Width(), Height());
}

}  // namespace widgets
