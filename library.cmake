# The library quellmar.dll: host interface, engine, panel, outside interface
# and resources. Every .cpp under host/, engine/, panel/ and outside/ (except
# their tests/ and bench/ folders) belongs to it; each area registers its own
# tests in <area>/tests/tests.cmake and benchmarks in <area>/bench/bench.cmake.
file(GLOB_RECURSE LS_LIB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/host/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/panel/*.cpp ${CMAKE_SOURCE_DIR}/outside/*.cpp)
list(FILTER LS_LIB_SOURCES EXCLUDE REGEX "/(tests|bench)/")

# The library's code as objects, so that the module and the tests share them.
# On Windows the library carries its own copy of the platform layer.
if(WIN32)
  set(_qm_platform plat_static)
else()
  set(_qm_platform plat)
endif()
add_library(quellmar_core OBJECT ${LS_LIB_SOURCES})
# The accept passes wait for and release the numerical library's mutex once
# per branch and step: called through the GOT, without a jump through a PLT
# stub.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/step.cpp PROPERTIES COMPILE_OPTIONS -fno-plt)
endif()
target_include_directories(quellmar_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quellmar_core PUBLIC ${_qm_platform})
if(TARGET widgets)
  target_link_libraries(quellmar_core PUBLIC widgets)
endif()

# The library's own resources (string table, bitmaps, form description),
# embedded into whichever module links them.
add_library(quellmar_resources OBJECT)
if(COMMAND ls_embed_resources)
  include(${CMAKE_SOURCE_DIR}/resources/resources.cmake OPTIONAL)
endif()

add_library(quellmar MODULE)
target_link_libraries(quellmar PRIVATE quellmar_core quellmar_resources)
ls_module(quellmar FILE quellmar.dll EXPORTS
  PElectro Identity GetTypOp InitFlag PointCompo GetCompo DonneCompo ImagCompo
  SupImage MakeCompo ChangeCompo CalCompo CtlValCompo PrintCompo InitParCompo RInCompo
  PLATFORM ${_qm_platform})

# Each area's tests: <area>/tests/*_test.cpp (and *_thread_test.cpp), with the
# area's own extra test modules in <area>/tests/extra.cmake; benchmarks in
# <area>/bench/*_bench.cpp.
foreach(area host engine panel outside)
  include(${CMAKE_SOURCE_DIR}/${area}/tests/extra.cmake OPTIONAL)
  ls_gtests(${area} DIR ${CMAKE_SOURCE_DIR}/${area}/tests LIBS quellmar_core quellmar_resources)
  ls_benchmarks(${area} DIR ${CMAKE_SOURCE_DIR}/${area}/bench LIBS quellmar_core quellmar_resources)
endforeach()
