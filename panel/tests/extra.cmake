# Support module of the window tests: a numerical library that offers only
# FloatToStrElc, loaded by the tests from the bin folder.
add_library(panel_fake_numlib MODULE ${CMAKE_SOURCE_DIR}/panel/tests/support/fake_numlib.cpp)
ls_module(panel_fake_numlib FILE panel_fake_numlib.dll EXPORTS FloatToStrElc)

# The test programs are defined after this file is read.
function(_panel_tests_need_fake_numlib)
  foreach(t panel_tests panel_thread_tests)
    if(TARGET ${t})
      add_dependencies(${t} panel_fake_numlib)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _panel_tests_need_fake_numlib)
