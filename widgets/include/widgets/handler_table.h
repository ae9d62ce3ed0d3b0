// THandlerTable: the event handlers a form class offers to its form
// description, by name. The description binds events to these names
// (OnClick = AMClick); loading fails for a name the table does not hold or
// holds with another signature.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "widgets/types.h"

namespace widgets {

using THandler = std::variant<TNotifyEvent, TMouseEvent, TCloseQueryEvent, TCloseEvent, THelpEvent>;

class THandlerTable {
 public:
  THandlerTable& AddNotify(const std::string& name, TNotifyEvent fn) { return Put(name, std::move(fn)); }
  THandlerTable& AddMouse(const std::string& name, TMouseEvent fn) { return Put(name, std::move(fn)); }
  THandlerTable& AddCloseQuery(const std::string& name, TCloseQueryEvent fn) { return Put(name, std::move(fn)); }
  THandlerTable& AddClose(const std::string& name, TCloseEvent fn) { return Put(name, std::move(fn)); }
  THandlerTable& AddHelp(const std::string& name, THelpEvent fn) { return Put(name, std::move(fn)); }

  // The handler registered under `name`, or nullptr.
  const THandler* Find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
  }

 private:
  THandlerTable& Put(const std::string& name, THandler h) {
    handlers_[name] = std::move(h);
    return *this;
  }
  std::map<std::string, THandler> handlers_;
};

}  // namespace widgets
