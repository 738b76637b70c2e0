// The OpenGL library on POSIX systems: libGL through the dynamic loader.
#include "platform/gl_library.h"

#include <dlfcn.h>

#include "platform/gl.h"

namespace vanu {

const char* const OpenGLLibraryName = "libGL.so.1";

void* OpenSystemGLLibrary(const char* name, std::string& reason) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    reason = error ? error : name;
  }
  return library;
}

void* SystemGLLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseSystemGLLibrary(void* library) { dlclose(library); }

}  // namespace vanu
