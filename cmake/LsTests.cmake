# ls_gtests(<prefix> DIR <folder> LIBS <targets>...)
# Builds <prefix>_tests from <folder>/*_test.cpp and <prefix>_thread_tests from
# <folder>/*_thread_test.cpp (labelled "thread", the ones ThreadSanitizer runs),
# each linked with the given targets and GoogleTest/GoogleMock, and registers
# every test case with CTest.
function(ls_gtests prefix)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
  file(GLOB threaded CONFIGURE_DEPENDS ${T_DIR}/*_thread_test.cpp)
  set(plain ${all})
  if(threaded)
    list(REMOVE_ITEM plain ${threaded})
  endif()
  if(plain)
    add_executable(${prefix}_tests ${plain})
    target_link_libraries(${prefix}_tests PRIVATE ${T_LIBS} GTest::gmock_main)
    target_include_directories(${prefix}_tests PRIVATE ${CMAKE_SOURCE_DIR})
    gtest_discover_tests(${prefix}_tests DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin PROPERTIES LABELS unit)
  endif()
  if(threaded)
    add_executable(${prefix}_thread_tests ${threaded})
    target_link_libraries(${prefix}_thread_tests PRIVATE ${T_LIBS} GTest::gmock_main)
    target_include_directories(${prefix}_thread_tests PRIVATE ${CMAKE_SOURCE_DIR})
    gtest_discover_tests(${prefix}_thread_tests DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin PROPERTIES LABELS thread)
  endif()
endfunction()

# ls_benchmarks(<prefix> DIR <folder> LIBS <targets>...)
# Builds <prefix>_bench from <folder>/*_bench.cpp with Google Benchmark.
function(ls_benchmarks prefix)
  cmake_parse_arguments(B "" "DIR" "LIBS" ${ARGN})
  if(NOT LS_BENCHMARKS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${B_DIR}/*_bench.cpp)
  if(sources)
    add_executable(${prefix}_bench ${sources})
    target_link_libraries(${prefix}_bench PRIVATE ${B_LIBS} benchmark::benchmark_main)
    target_include_directories(${prefix}_bench PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()
