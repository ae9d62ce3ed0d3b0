# ls_windows_resources(<target> [STRINGS <file>...] [BITMAPS <name> <file> ...]
#                      [FORMS <name> <file> ...] [DATA <name> <file> ...])
#
# The Windows counterpart of ls_embed_resources (LsResources.cmake): the same
# resource files become real resources of whatever module links <target>,
# compiled by the resource compiler from a script generated at build time,
# and the platform layer finds them with the system's resource functions
# under that module's handle. Relative file names are taken from the calling
# CMakeLists' folder. A target takes one call.
include_guard(GLOBAL)
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_LS_RC_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windows_resources.py CACHE INTERNAL "Resource script generator")
get_filename_component(_ls_rc_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(_LS_RC_STRING_RULES ${_ls_rc_root}/platform/tools/embed_resources.py CACHE INTERNAL "String file rules")

function(ls_windows_resources target)
  cmake_parse_arguments(R "" "" "STRINGS;BITMAPS;FORMS;DATA" ${ARGN})
  if(R_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ls_windows_resources(${target}): unexpected arguments ${R_UNPARSED_ARGUMENTS}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  set(args --out ${out})
  set(inputs ${_LS_RC_SCRIPT} ${_LS_RC_STRING_RULES})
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
      message(FATAL_ERROR "ls_windows_resources(${target}): ${kind} needs <name> <file> pairs")
    endif()
    string(TOLOWER ${kind} flag)
    string(REGEX REPLACE "s$" "" flag ${flag})
    while(pairs)
      list(POP_FRONT pairs name file)
      get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND args --${flag} ${name} ${abs})
      list(APPEND inputs ${abs})
    endwhile()
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${_LS_RC_SCRIPT} ${args}
    DEPENDS ${inputs}
    COMMENT "Writing the resource script of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
