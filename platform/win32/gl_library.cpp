// The OpenGL library on Windows: opengl32.dll, which hands calls on to the
// driver of the current context.
#include "platform/gl_library.h"

#include "platform/gl.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

const char* const OpenGLLibraryName = "opengl32.dll";

void* OpenSystemGLLibrary(const char* name, std::string& reason) {
  HMODULE library = LoadLibraryW(WideFromUtf8(name).c_str());
  if (!library) reason = WithSystemReason(name);
  return reinterpret_cast<void*>(library);
}

void* SystemGLLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseSystemGLLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace vanu
