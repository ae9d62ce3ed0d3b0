// The message area without a drawing library: a plain white picture (the
// texts are in the run's output and its messages file).
#include "workbench/run/message_area_picture.h"

namespace wb {

void DrawMessageArea(const std::vector<std::u16string>&, int width, int height, std::vector<uint32_t>& pixels) {
  pixels.assign(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0), 0xFFFFFFu);
}

}  // namespace wb
