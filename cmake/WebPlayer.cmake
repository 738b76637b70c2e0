# The web player: the engine compiled to WebAssembly, drawing through
# emscripten's fixed-function OpenGL emulation on WebGL 1. Everything it needs
# comes with emscripten itself (no ports: they download their sources).
#   SINGLE_FILE          the WebAssembly inside the JavaScript, so a game is one page
#   INITIAL_MEMORY       room for the engine's static tables (the expression stack, the mixer)
#   LEGACY_GL_EMULATION  glBegin, matrices, lights; platform/web/gl_fixed_function.cpp
#                        adds what it lacks
#   FORCE_FILESYSTEM, FS the page writes the project into the player's file system
#   INVOKE_RUN=0         the page starts the player (callMain) once the project is there
#   EXIT_RUNTIME         the player's exit reaches the page (Module.onExit)
target_link_options(vanu_platform PUBLIC
  -sLEGACY_GL_EMULATION=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sSINGLE_FILE=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -sINVOKE_RUN=0 -sEXIT_RUNTIME=1)

# Without SharedArrayBuffer (a page served with cross-origin isolation) a
# page has no threads: no watchdog thread then.
target_compile_definitions(vanu_platform PRIVATE VANU_NO_THREADS)

# The player's page: platform/web/page.html with the player's script inside,
# written beside the player; vanu-tool pack --target web adds a project to it.
function(vanu_web_player_page target)
  # Debian's emscripten runs its JavaScript optimiser with node, which finds
  # Debian's acorn only there.
  set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  set(page $<TARGET_FILE_DIR:${target}>/vanu-page.html)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:${target}> -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/page.html
            -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    VERBATIM)
endfunction()
