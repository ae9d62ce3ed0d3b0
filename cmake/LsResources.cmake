# ls_embed_resources(<target> [STRINGS <file>...] [BITMAPS <name> <file> ...] [FORMS <name> <file> ...])
# (placeholder: the generator lands shortly)
function(ls_embed_resources target)
endfunction()

# An object library of resources that nobody has filled yet still needs one
# source to be a valid target.
function(_ls_resources_fill_empty)
  if(TARGET quellmar_resources)
    get_target_property(srcs quellmar_resources SOURCES)
    if(NOT srcs)
      set(empty ${CMAKE_BINARY_DIR}/generated/empty_resources.cpp)
      file(GENERATE OUTPUT ${empty} CONTENT "// No resources.\n")
      target_sources(quellmar_resources PRIVATE ${empty})
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ls_resources_fill_empty)
