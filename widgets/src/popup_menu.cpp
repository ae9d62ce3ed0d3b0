// TPopupMenu: item choice from headless driving.
#include "widgets/popup_menu.h"

#include <stdexcept>

#include "widgets/form.h"

namespace widgets {

void TPopupMenu::ClickItem(size_t index) {
  DispatchScope scope(OwnerForm());
  if (index >= items_.size()) throw std::out_of_range("popup menu " + Name() + " has no item " + std::to_string(index));
  if (items_[index].OnClick) items_[index].OnClick(this);
}

}  // namespace widgets
