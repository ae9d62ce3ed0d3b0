// FormBuilder: turns a parsed form description into the form's controls.
#pragma once

#include "plat/types.h"
#include "widgets/form.h"
#include "widgets/form_description.h"
#include "widgets/handler_table.h"

namespace widgets {

class FormBuilder {
 public:
  // Applies the form block to `form`, creates every object, binds events,
  // resolves popup menus and loads pictures from `module`. Throws
  // FormDescriptionError or std::runtime_error (missing picture).
  static void Build(TForm& form, const FormDescription& desc, const THandlerTable& handlers,
                    plat::ModuleHandle module);
};

}  // namespace widgets
