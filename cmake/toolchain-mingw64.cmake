# Cross build for 64-bit Windows with the mingw-w64 compilers (POSIX thread
# model, for std::thread and std::mutex), tested under Wine.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
#
# libgcc, libstdc++ and winpthreads are linked statically into every program
# and DLL, so the outputs need no compiler run-time DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_ls_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_ls_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_ls_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_ls_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_ls_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages built for the target (GoogleTest) are found through
# CMAKE_PREFIX_PATH or <Package>_DIR outside the root as well.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(_ls_static "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_ls_static}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_ls_static}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_ls_static}")

# Test programs run under Wine, also for test discovery at build time.
find_program(LS_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(LS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LS_WINE64})
endif()
