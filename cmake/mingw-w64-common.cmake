# Shared by the two MinGW-w64 toolchain files, which set VORPEL_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
if(VORPEL_MINGW_TRIPLET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

find_program(CMAKE_CXX_COMPILER ${VORPEL_MINGW_TRIPLET}-g++-posix)
find_program(CMAKE_RC_COMPILER ${VORPEL_MINGW_TRIPLET}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${VORPEL_MINGW_TRIPLET}-g++-posix not found: "
    "apt-get install g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix (as root)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${VORPEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file to copy: the C++ runtime, libgcc and winpthread linked in, so no
# DLL has to sit beside vorpel.exe. No time stamp in the exe's header, so
# that a rebuild of the same source gives the same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
