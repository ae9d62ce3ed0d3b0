// TPopupMenu: a context menu attached to controls through PopupMenu. It is a
// component of the form without a place of its own on the screen.
#pragma once

#include <string>
#include <vector>

#include "widgets/control.h"

namespace widgets {

struct TMenuItem {
  std::u16string Caption;
  TNotifyEvent OnClick;
};

class TPopupMenu : public TComponent {
 public:
  const char* KindName() const override { return "TPopupMenu"; }

  std::vector<TMenuItem>& Items() { return items_; }
  const std::vector<TMenuItem>& Items() const { return items_; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }

  // Headless driving: choose item `index` of the open menu (fires its
  // OnClick); an index outside the items throws std::out_of_range.
  void ClickItem(size_t index);

  TNotifyEvent OnPopup;

 private:
  std::vector<TMenuItem> items_;
  bool autoPopup_ = true;
};

}  // namespace widgets
