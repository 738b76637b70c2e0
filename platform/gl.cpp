/*
 * Loads OpenGL at run time into the shared table gl. LoadOpenGL opens the system library and fills
 * the core entries by name. LoadGLExtensions then fills the extension entries through the context
 * lookup and sets the feature flags. UnloadOpenGL closes the library and empties the table again.
 * LibraryHandle is the only state that records whether loading has happened.
 */
#include "platform/gl.h"

#include <cstdio>
#include <string>

#include "core/fatal.h"
#include "platform/error_box.h"
#include "platform/gl_library.h"
#include "platform/window.h"

namespace vanu {

TGLTable gl;

#define VANU_GL_NAME(ret, name, params, args) "gl" #name,
// Built from the same X-macro lists as the table, so entry i names the i-th pointer looked up.
const char* const GLCoreFunctionNames[GLCoreFunctionCount] = {VANU_GL_CORE_FUNCTIONS(VANU_GL_NAME)};
const char* const GLExtensionFunctionNames[GLExtensionFunctionCount] = {
    VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_NAME)};
#undef VANU_GL_NAME

namespace {
void* LibraryHandle = nullptr;
}

void LoadOpenGL(const char* libraryName) {
  // A second call keeps the open library and the filled table as they are.
  if (LibraryHandle) return;
  std::string reason;
  LibraryHandle = OpenSystemGLLibrary(libraryName, reason);
  if (!LibraryHandle) {
    // Falls back to the library name when the back end gave no reason.
    ShowErrorBox(reason.empty() ? libraryName : reason.c_str());
    FatalError("OpenGL could not be loaded");
  }
#define VANU_GL_LOAD(ret, name, params, args) \
  gl.name = reinterpret_cast<decltype(gl.name)>(SystemGLLibrarySymbol(LibraryHandle, "gl" #name));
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
  // Each flag rests on one function of its group being found.
  gl.MultiTextureSupported = gl.ActiveTexture != nullptr;
  gl.VertexBuffersSupported = gl.BindBufferARB != nullptr;
  gl.FrameBuffersSupported = gl.IsRenderbufferEXT != nullptr;
}

void UnloadOpenGL() {
  if (LibraryHandle) CloseSystemGLLibrary(LibraryHandle);
  LibraryHandle = nullptr;
  // Assigning a default table nulls every pointer and clears all four flags.
  gl = TGLTable{};
}

void RequireFixedFunctionContext() {
  const GLubyte* version = gl.GetString ? gl.GetString(GL_VERSION) : nullptr;
  int major = 0, minor = 0;
  if (!version || std::sscanf(reinterpret_cast<const char*>(version), "%d.%d", &major, &minor) != 2)
    FatalError("The OpenGL context does not tell its version.");
  // Only contexts of version 3.2 and later have a profile.
  if (major * 10 + minor < 32) return;
  // A version string "4.6" gives 46 and reaches this query, while "3.1" gives 31 and has already
  // returned. A context reporting both the core and the compatibility bit passes.
  GLint profile = 0;
  gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) && !(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT))
    FatalError("The OpenGL driver offers only a core profile; a compatibility profile is needed.");
}

bool OpenGLLoaded() { return LibraryHandle != nullptr; }

}  // namespace vanu
