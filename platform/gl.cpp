#include "platform/gl.h"

#include <dlfcn.h>

#include "core/fatal.h"
#include "platform/window.h"
#include "platform/error_box.h"

namespace vanu {

TGLTable gl;

#define VANU_GL_NAME(ret, name, params, args) "gl" #name,
const char* const GLCoreFunctionNames[GLCoreFunctionCount] = {VANU_GL_CORE_FUNCTIONS(VANU_GL_NAME)};
const char* const GLExtensionFunctionNames[GLExtensionFunctionCount] = {
    VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_NAME)};
#undef VANU_GL_NAME

namespace {
void* LibraryHandle = nullptr;
}

void LoadOpenGL(const char* libraryName) {
  if (LibraryHandle) return;
  LibraryHandle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!LibraryHandle) {
    const char* reason = dlerror();
    ShowErrorBox(reason ? reason : libraryName);
    FatalError("OpenGL could not be loaded");
  }
#define VANU_GL_LOAD(ret, name, params, args) \
  gl.name = reinterpret_cast<decltype(gl.name)>(dlsym(LibraryHandle, "gl" #name));
  VANU_GL_CORE_FUNCTIONS(VANU_GL_LOAD)
#undef VANU_GL_LOAD
  gl.GetProcAddress = ContextProcAddress;
}

void* GetGLProcAddress(const char* name) { return gl.GetProcAddress ? gl.GetProcAddress(name) : nullptr; }

void LoadGLExtensions() {
#define VANU_GL_LOOKUP(ret, name, params, args) \
  gl.name = reinterpret_cast<decltype(gl.name)>(GetGLProcAddress("gl" #name));
  VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_LOOKUP)
#undef VANU_GL_LOOKUP
  gl.ShadersSupported = gl.UseProgram != nullptr;
  gl.MultiTextureSupported = gl.ActiveTexture != nullptr;
  gl.VertexBuffersSupported = gl.BindBufferARB != nullptr;
  gl.FrameBuffersSupported = gl.IsRenderbufferEXT != nullptr;
}

void UnloadOpenGL() {
  if (LibraryHandle) dlclose(LibraryHandle);
  LibraryHandle = nullptr;
  gl = TGLTable{};
}

bool OpenGLLoaded() { return LibraryHandle != nullptr; }

}  // namespace vanu
