# The library's resources: the message catalogue (one string file per
# language), the catalogue and trace-background bitmaps, and the instrument
# window's form description. Files that are not there yet are left out.
set(_qm_res ${CMAKE_SOURCE_DIR}/resources)

file(GLOB _qm_strings CONFIGURE_DEPENDS ${_qm_res}/strings/*.txt)
list(SORT _qm_strings)

set(_qm_bitmaps)
if(EXISTS ${_qm_res}/image0.bmp)
  list(APPEND _qm_bitmaps Image0 ${_qm_res}/image0.bmp)
endif()
if(EXISTS ${_qm_res}/oscillo.bmp)
  list(APPEND _qm_bitmaps OSCILLO ${_qm_res}/oscillo.bmp)
endif()

set(_qm_forms)
if(EXISTS ${_qm_res}/tmesure.form)
  list(APPEND _qm_forms TMESURE ${_qm_res}/tmesure.form)
endif()

set(_qm_args)
if(_qm_strings)
  list(APPEND _qm_args STRINGS ${_qm_strings})
endif()
if(_qm_bitmaps)
  list(APPEND _qm_args BITMAPS ${_qm_bitmaps})
endif()
if(_qm_forms)
  list(APPEND _qm_args FORMS ${_qm_forms})
endif()
# On Windows they are the module's own resources, compiled by the resource
# compiler; elsewhere tables embedded in its code.
if(_qm_args AND WIN32)
  include(LsWindowsResources)
  ls_windows_resources(quellmar_resources ${_qm_args})
elseif(_qm_args)
  ls_embed_resources(quellmar_resources ${_qm_args})
endif()
