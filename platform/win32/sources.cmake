# Sources of the platform layer's Win32 backend: every file of this folder.
# The portable part of the layer, platform/common/, is added to them by
# platform/CMakeLists.txt for every system.
file(GLOB PLAT_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
