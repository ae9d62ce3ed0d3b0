// TBitmap from a module's bitmap resource, through the platform's bitmap
// loader. Apart from the rest of TBitmap, so that a program drawing
// pictures with the widget layer links no platform code through it.
#include <stdexcept>
#include <string>

#include "plat/bitmap.h"
#include "widgets/bitmap.h"

namespace widgets {

void TBitmap::LoadFromResourceName(plat::ModuleHandle module, std::string_view name) {
  std::optional<plat::Bitmap> bmp = plat::LoadBitmap(module, std::string(name));
  if (!bmp) throw std::runtime_error("bitmap resource \"" + std::string(name) + "\" not found");
  Assign(bmp->width, bmp->height, std::move(bmp->pixels));
}

}  // namespace widgets
