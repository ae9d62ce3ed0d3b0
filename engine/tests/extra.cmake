# Test modules of the engine: a scripted component library and a scripted
# numerical library, each built in variants lacking one export. They go to
# their own folder beside the test programs, under names no real module uses.
set(ENGINE_TEST_MODULE_DIR ${CMAKE_BINARY_DIR}/bin/engine_test_modules)
set(ENGINE_TEST_MODULES)

function(engine_test_module target source file)
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/engine/tests/modules/${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE plat)
  ls_module(${target} FILE ${file} EXPORTS ${ARGN})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ENGINE_TEST_MODULE_DIR})
  set(ENGINE_TEST_MODULES ${ENGINE_TEST_MODULES} ${target} PARENT_SCOPE)
endfunction()

set(_comp_all GetTestComponentHooks RInCompo InitParCompo CalCompo)
engine_test_module(engine_test_components test_component_library.cpp engine_test_components.dll ${_comp_all})
engine_test_module(engine_test_components_no_rin test_component_library.cpp
  engine_test_components_no_rin.dll GetTestComponentHooks InitParCompo CalCompo)
engine_test_module(engine_test_components_no_init test_component_library.cpp
  engine_test_components_no_init.dll GetTestComponentHooks RInCompo CalCompo)

set(_num_all MathLock CycMat Newton FuncCompo CalCirLin FloatToStrElc)
engine_test_module(engine_test_numlib test_numlib.cpp engine_test_numlib.dll GetTestNumlibHooks ${_num_all})
foreach(missing MathLock CycMat Newton FuncCompo CalCirLin)
  set(_exports ${_num_all})
  list(REMOVE_ITEM _exports ${missing})
  string(TOLOWER ${missing} _lower)
  engine_test_module(engine_test_numlib_no_${_lower} test_numlib.cpp
    engine_test_numlib_no_${_lower}.dll GetTestNumlibHooks ${_exports})
endforeach()

# The test programs exist only after this file; attach the modules to them then.
function(engine_attach_test_modules)
  foreach(t engine_tests engine_thread_tests)
    if(TARGET ${t})
      add_dependencies(${t} ${ARGN})
    endif()
  endforeach()
endfunction()
cmake_language(EVAL CODE "cmake_language(DEFER CALL engine_attach_test_modules ${ENGINE_TEST_MODULES})")
