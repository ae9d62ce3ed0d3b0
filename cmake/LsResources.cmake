# ls_embed_resources(<target> [STRINGS <file>...] [BITMAPS <name> <file> ...]
#                    [FORMS <name> <file> ...] [DATA <name> <file> ...])
#
# Embeds resources into whatever module links <target> (an OBJECT library, a
# library or an executable): a C++ source generated at build time holds the
# bytes and registers them with the platform layer under that module's own
# handle when the module loads, so that plat::LoadString, plat::LoadBitmap and
# plat::FindResource find them through PLAT_THIS_MODULE(). Relative file
# names are taken from the calling CMakeLists' folder. The source is
# regenerated when an input changes; a malformed string line or a duplicate
# identifier fails the build with file:line. The target may be given
# resources by several calls. With a STATIC library target, make sure the
# object is linked (e.g. use an OBJECT library), or the registration is
# dropped by the linker.
include_guard(GLOBAL)
# The helper may first be included from any directory; keep what the
# function needs in the cache so that every directory sees it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_LS_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "Interpreter that runs the resource generator")
get_filename_component(_ls_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(_LS_EMBED_SCRIPT ${_ls_root}/platform/tools/embed_resources.py CACHE INTERNAL "Resource generator")
set(_LS_PLAT_INCLUDE ${_ls_root}/platform/include CACHE INTERNAL "Platform layer headers")

function(ls_embed_resources target)
  cmake_parse_arguments(R "" "" "STRINGS;BITMAPS;FORMS;DATA" ${ARGN})
  if(R_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ls_embed_resources(${target}): unexpected arguments ${R_UNPARSED_ARGUMENTS}")
  endif()
  get_property(count TARGET ${target} PROPERTY _LS_RESOURCE_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR next "${count} + 1")
  set_property(TARGET ${target} PROPERTY _LS_RESOURCE_COUNT ${next})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_${count}.cpp)

  set(args --out ${out})
  set(inputs ${_LS_EMBED_SCRIPT})
  foreach(file ${R_STRINGS})
    get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args --strings ${abs})
    list(APPEND inputs ${abs})
  endforeach()
  foreach(kind BITMAPS FORMS DATA)
    set(pairs ${R_${kind}})
    list(LENGTH pairs n)
    math(EXPR odd "${n} % 2")
    if(odd)
      message(FATAL_ERROR "ls_embed_resources(${target}): ${kind} needs <name> <file> pairs")
    endif()
    if(kind STREQUAL "BITMAPS")
      set(flag --bitmap)
    elseif(kind STREQUAL "FORMS")
      set(flag --form)
    else()
      set(flag --data)
    endif()
    while(pairs)
      list(POP_FRONT pairs name file)
      get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND args ${flag} ${name} ${abs})
      list(APPEND inputs ${abs})
    endwhile()
  endforeach()

  add_custom_command(OUTPUT ${out}
    COMMAND ${_LS_PYTHON} ${_LS_EMBED_SCRIPT} ${args}
    DEPENDS ${inputs}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${_LS_PLAT_INCLUDE})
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
