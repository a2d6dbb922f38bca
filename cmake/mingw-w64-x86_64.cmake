# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers:
#   cmake -S . -B build/win64 --toolchain cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF
# The -posix compilers are the ones with std::thread and std::mutex; the
# default (-win32) ones lack them in this GCC.
set(VORPEL_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
