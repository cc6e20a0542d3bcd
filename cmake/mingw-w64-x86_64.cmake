# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model is the one with std::mutex, which GoogleTest needs; the game itself
# builds with either.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
# Debian names the thread-model variants; the plain name is the one update-alternatives picked.
foreach(suffix -posix "" -win32)
  find_program(mingw_cxx ${mingw_prefix}-g++${suffix})
  find_program(mingw_cc ${mingw_prefix}-gcc${suffix})
  if(mingw_cxx AND mingw_cc)
    break()
  endif()
endforeach()
set(CMAKE_C_COMPILER ${mingw_cc})
set(CMAKE_CXX_COMPILER ${mingw_cxx})
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built here run under Wine.
find_program(GLIMMER_WINE NAMES wine64 wine)
if(GLIMMER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLIMMER_WINE})
endif()
