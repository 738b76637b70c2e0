# Cross-builds the Windows player and the engine's test programs on Linux
# with Debian's mingw-w64 (64-bit, POSIX threads):
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The programs link libgcc, libstdc++ and winpthread statically, so they
# need only the DLLs that ship with Windows. Tests run under Wine
# (scripts/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VANU_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANU_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANU_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VANU_MINGW}-windres)
set(CMAKE_OBJCOPY ${VANU_MINGW}-objcopy)
set(CMAKE_FIND_ROOT_PATH /usr/${VANU_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The tests' emulator (scripts/wine-run.sh) is set by the build itself: its
# Wine prefix lives in the build folder.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers (header only, shared with the host)")
