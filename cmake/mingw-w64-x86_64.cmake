# Cross-building for Windows x64 on Debian with mingw-w64 (package g++-mingw-w64-x86-64-posix:
# the posix thread model, which std::thread and std::mutex need).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Programs are linked statically, so a test or tarnel.exe runs without the compiler's DLLs
# beside it; tests run through wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_ASM_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# Libraries and headers come from the mingw tree only (never the Linux ones in /usr);
# build tools come from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(LUMENO_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMENO_WINE})
