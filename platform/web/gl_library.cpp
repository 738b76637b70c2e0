// OpenGL in the browser: emscripten's WebGL emulation, linked into the
// player, answers by name; the back end's own functions stand in for the
// ones it lacks (gl_fixed_function.cpp). There is no library to open.
#include <emscripten.h>

#include "platform/gl.h"
#include "platform/gl_library.h"
#include "platform/web/web_platform.h"

namespace vanu {

const char* const OpenGLLibraryName = "WebGL";

void* OpenSystemGLLibrary(const char* name, std::string& /*reason*/) { return const_cast<char*>(name); }

void* SystemGLLibrarySymbol(void* /*library*/, const char* name) {
  if (void* replaced = FixedFunctionReplacement(name)) return replaced;
  return emscripten_GetProcAddress(name);
}

void CloseSystemGLLibrary(void* /*library*/) {}

}  // namespace vanu
