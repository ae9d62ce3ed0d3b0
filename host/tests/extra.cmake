# The entry-point tests load the built module quellmar.dll; build it first.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL add_dependencies host_tests quellmar)

# A host that quits while an instrument runs, and a test that runs it many
# times: every run must end cleanly (exit code 0, no sanitizer report). It
# uses the engine's scripted test modules, defined after this file.
function(host_exit_probe_setup)
  if(NOT TARGET engine_test_components OR NOT TARGET engine_test_numlib)
    return()
  endif()
  add_executable(host_exit_probe ${CMAKE_SOURCE_DIR}/host/tests/exit/exit_host.cpp)
  target_include_directories(host_exit_probe PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/widgets/include)
  target_link_libraries(host_exit_probe PRIVATE plat)
  add_dependencies(host_exit_probe quellmar engine_test_components engine_test_numlib)
  add_test(NAME HostExit.WhileTheInstrumentRuns
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:host_exit_probe> -DRUNS=40
                   -P ${CMAKE_SOURCE_DIR}/host/tests/exit/run_many.cmake)
  set_tests_properties(HostExit.WhileTheInstrumentRuns PROPERTIES LABELS "thread" TIMEOUT 300)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL host_exit_probe_setup)
