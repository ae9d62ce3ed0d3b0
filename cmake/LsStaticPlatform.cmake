# plat_static: the platform layer as a static library, for a module that
# carries its own copy of the layer instead of needing the layer's DLL
# beside it (quellmar.dll on Windows). Same sources as `plat`, without the
# DLL's entry point; PLAT_STATIC makes the layer's functions plain ones, so
# that the module exports none of them.
#
# ls_link_platform_statically(<target>...) makes each target (and what links
# it) use plat_static where it named plat.
include_guard(GLOBAL)

function(ls_add_static_platform)
  if(TARGET plat_static OR NOT TARGET plat)
    return()
  endif()
  get_target_property(sources plat SOURCES)
  list(FILTER sources EXCLUDE REGEX "/dll_main\\.cpp$")
  add_library(plat_static STATIC ${sources})
  target_include_directories(plat_static PUBLIC ${CMAKE_SOURCE_DIR}/platform/include
                                         PRIVATE ${CMAKE_SOURCE_DIR}/platform)
  target_compile_definitions(plat_static PUBLIC PLAT_STATIC)
  find_package(Threads REQUIRED)
  target_link_libraries(plat_static PUBLIC Threads::Threads)
endfunction()

function(ls_link_platform_statically)
  foreach(target ${ARGN})
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${target} ${prop})
      if(libs)
        list(TRANSFORM libs REPLACE "^plat$" plat_static)
        list(TRANSFORM libs REPLACE "^\\$<LINK_ONLY:plat>$" "$<LINK_ONLY:plat_static>")
        set_property(TARGET ${target} PROPERTY ${prop} ${libs})
      endif()
    endforeach()
  endforeach()
endfunction()
