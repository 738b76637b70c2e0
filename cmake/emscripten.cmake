# Builds the web player with Debian's emscripten:
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# (what `make web` does). The player is one JavaScript file with its
# WebAssembly inside; vanu-tool pack --target web puts it and a project into
# one page (cmake/WebPlayer.cmake).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Header only, shared with the host; emscripten's own root has no stb.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers (header only, shared with the host)")
