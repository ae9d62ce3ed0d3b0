# ls_module(<target> FILE <file name> EXPORTS <sym>... [PLATFORM <library>])
# A loadable module (a component library, the numerical library) whose file
# carries the name the host's library table gives it, on Linux too, and which
# exports exactly the named entry points and nothing else. It links the
# platform layer `plat`, or the PLATFORM library given (plat_static for a
# module that carries its own copy).
function(ls_module target)
  cmake_parse_arguments(M "" "FILE;PLATFORM" "EXPORTS" ${ARGN})
  if(NOT M_PLATFORM)
    set(M_PLATFORM plat)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${M_FILE})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
  set(body "{\n  global:\n")
  foreach(sym ${M_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  file(GENERATE OUTPUT ${map} CONTENT "${body}")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  target_link_libraries(${target} PRIVATE ${M_PLATFORM})
endfunction()
