# Sources of the platform layer on Windows: the Win32 backend in this folder
# plus the parts of the POSIX folder that use standard C++ only (resource
# registry, BMP decoding, events, critical sections, the cursor value).
file(GLOB PLAT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(portable bitmap resources event critical_section cursor)
  list(APPEND PLAT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../posix/${portable}.cpp)
endforeach()
