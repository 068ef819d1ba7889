# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, so the C++
# library's threads, mutexes and clocks are all there).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DGLOAM_MINGW_PREFIX=<libs> ...
# GLOAM_MINGW_PREFIX is where the cross-built SDL2 and libpng are installed; it joins the
# MinGW root as a place to look for libraries, headers and CMake packages.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLOAM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLOAM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLOAM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GLOAM_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${GLOAM_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${GLOAM_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Checks compiled while configuring see the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLOAM_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${GLOAM_MINGW_TRIPLE})
if(GLOAM_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${GLOAM_MINGW_PREFIX})
endif()
# Programs run on this machine; libraries, headers and packages come from the target's roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
